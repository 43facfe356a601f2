#pragma once

#include "core/protocol/ByteStreams.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stop_token>
#include <vector>

namespace Korvane::Pallox::Core::Protocol::Testing {

// Produces the head bytes, then fillerLength filler bytes without holding them, then the tail bytes, then
// the end of input; for inputs far larger than a test may allocate.
class GeneratedInputStream final : public IInputStream {
public:
    GeneratedInputStream(std::vector<std::uint8_t> head, std::uint64_t fillerLength, std::vector<std::uint8_t> tail);

    [[nodiscard]] std::size_t Read(std::span<std::uint8_t> buffer, std::stop_token stopToken) override;

    [[nodiscard]] std::uint64_t Consumed() const noexcept { return consumed_; }
    // The largest buffer a reader offered, which shows the size it works in.
    [[nodiscard]] std::size_t LargestRequest() const noexcept { return largestRequest_; }

private:
    std::vector<std::uint8_t> head_;
    std::uint64_t fillerLength_;
    std::vector<std::uint8_t> tail_;
    std::uint64_t consumed_ = 0;
    std::size_t largestRequest_ = 0;
};

} // namespace Korvane::Pallox::Core::Protocol::Testing
