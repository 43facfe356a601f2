#pragma once

#include "core/protocol/ByteStreams.h"

#include <windows.h>

namespace Korvane::Pallox::Platform::Windows {

// Writes to a file or pipe handle that someone else owns, synchronously and unbuffered.
class HandleOutputStream final : public Core::Protocol::IOutputStream {
public:
    explicit HandleOutputStream(HANDLE handle) noexcept : handle_(handle) {}

    void Write(std::span<const std::uint8_t> bytes, std::stop_token stopToken) override;
    // Nothing is held back. FlushFileBuffers is not called: on a pipe it would wait until the peer had
    // read everything.
    void Flush(std::stop_token stopToken) override;

private:
    HANDLE handle_;
};

} // namespace Korvane::Pallox::Platform::Windows
