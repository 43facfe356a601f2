#pragma once

#include "core/protocol/ByteStreams.h"

#include <windows.h>

namespace Korvane::Pallox::Platform::Windows {

// Reads a file or pipe handle that someone else owns, synchronously. A broken pipe or the end of a file is
// the end of input, and so is a null handle (a process started without that standard handle). A stop
// requested while ReadFile blocks takes effect at the next read.
class HandleInputStream final : public Core::Protocol::IInputStream {
public:
    explicit HandleInputStream(HANDLE handle) noexcept : handle_(handle) {}

    [[nodiscard]] std::size_t Read(std::span<std::uint8_t> buffer, std::stop_token stopToken) override;

private:
    HANDLE handle_;
};

} // namespace Korvane::Pallox::Platform::Windows
