#include "core/host/testing/CollectingOutputStream.h"

#include "core/base/ArgumentErrors.h"

namespace Korvane::Pallox::Core::Host::Testing {
namespace {

constexpr std::size_t HeaderLength = 4;

// Needs four bytes present. The lowest byte comes first: 05 01 00 00 gives 5 + 256 = 261.
std::size_t DeclaredLength(const std::vector<std::uint8_t>& bytes) {
    return static_cast<std::size_t>(bytes[0]) | (static_cast<std::size_t>(bytes[1]) << 8U) |
           (static_cast<std::size_t>(bytes[2]) << 16U) | (static_cast<std::size_t>(bytes[3]) << 24U);
}

} // namespace

void CollectingOutputStream::Write(std::span<const std::uint8_t> bytes, std::stop_token /*stopToken*/) {
    if (frames_ >= failAfterFrames_) {
        throw Base::IOException("The reader has gone.");
    }
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    while (pending_.size() >= HeaderLength && pending_.size() >= HeaderLength + DeclaredLength(pending_)) {
        const auto end = pending_.begin() + static_cast<std::ptrdiff_t>(HeaderLength + DeclaredLength(pending_));
        log_.Add(Protocol::Payload(pending_.begin() + HeaderLength, end));
        pending_.erase(pending_.begin(), end);
        ++frames_;
    }
}

void CollectingOutputStream::Flush(std::stop_token /*stopToken*/) {}

} // namespace Korvane::Pallox::Core::Host::Testing
