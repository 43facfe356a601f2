#include "core/protocol/testing/GeneratedInputStream.h"

#include "core/base/ArgumentErrors.h"

#include <algorithm>
#include <utility>

namespace Korvane::Pallox::Core::Protocol::Testing {
namespace {

// Needs offset to be at most the source's size, or the subtraction would wrap. At exactly that
// size it copies nothing and returns 0.
std::size_t CopyFrom(const std::vector<std::uint8_t>& source, std::uint64_t offset, std::span<std::uint8_t> buffer) {
    const auto start = static_cast<std::size_t>(offset);
    const std::size_t count = std::min(buffer.size(), source.size() - start);
    std::copy_n(source.begin() + static_cast<std::ptrdiff_t>(start), count, buffer.begin());
    return count;
}

} // namespace

GeneratedInputStream::GeneratedInputStream(std::vector<std::uint8_t> head, std::uint64_t fillerLength,
                                           std::vector<std::uint8_t> tail)
    : head_(std::move(head)), fillerLength_(fillerLength), tail_(std::move(tail)) {}

std::size_t GeneratedInputStream::Read(std::span<std::uint8_t> buffer, std::stop_token stopToken) {
    if (stopToken.stop_requested()) {
        throw Base::OperationCanceledException();
    }
    largestRequest_ = std::max(largestRequest_, buffer.size());
    std::size_t count = 0;
    if (consumed_ < head_.size()) {
        count = CopyFrom(head_, consumed_, buffer);
    } else if (const std::uint64_t fillerEnd = head_.size() + fillerLength_; consumed_ < fillerEnd) {
        count = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), fillerEnd - consumed_));
        std::fill_n(buffer.begin(), count, std::uint8_t{0xA5});
    } else {
        count = CopyFrom(tail_, consumed_ - fillerEnd, buffer);
    }
    consumed_ += count;
    return count;
}

} // namespace Korvane::Pallox::Core::Protocol::Testing
