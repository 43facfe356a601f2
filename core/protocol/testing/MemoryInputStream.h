#pragma once

#include "core/protocol/ByteStreams.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <stop_token>
#include <vector>

namespace Korvane::Pallox::Core::Protocol::Testing {

// Hands out fixed bytes, at most chunkSize per read, then reports the end (or fails, when told to).
class MemoryInputStream final : public IInputStream {
public:
    explicit MemoryInputStream(std::vector<std::uint8_t> bytes,
                               std::size_t chunkSize = std::numeric_limits<std::size_t>::max());

    // From now on the end of the bytes is an IOException instead of the end of input.
    void FailAtEnd() noexcept { failAtEnd_ = true; }

    [[nodiscard]] std::size_t Read(std::span<std::uint8_t> buffer, std::stop_token stopToken) override;

    [[nodiscard]] std::size_t Position() const noexcept { return position_; }
    // The buffer of the most recent read, so a test can tell which storage the reader used.
    [[nodiscard]] const std::uint8_t* LastBuffer() const noexcept { return lastBuffer_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t chunkSize_;
    std::size_t position_ = 0;
    bool failAtEnd_ = false;
    const std::uint8_t* lastBuffer_ = nullptr;
};

} // namespace Korvane::Pallox::Core::Protocol::Testing
