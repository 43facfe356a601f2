#include "core/protocol/testing/MemoryInputStream.h"

#include "core/base/ArgumentErrors.h"

#include <algorithm>
#include <utility>

namespace Korvane::Pallox::Core::Protocol::Testing {

MemoryInputStream::MemoryInputStream(std::vector<std::uint8_t> bytes, std::size_t chunkSize)
    : bytes_(std::move(bytes)), chunkSize_(chunkSize) {}

std::size_t MemoryInputStream::Read(std::span<std::uint8_t> buffer, std::stop_token stopToken) {
    if (stopToken.stop_requested()) {
        throw Base::OperationCanceledException();
    }
    lastBuffer_ = buffer.data();
    const std::size_t count = std::min({buffer.size(), chunkSize_, bytes_.size() - position_});
    if (count == 0 && failAtEnd_) {
        throw Base::IOException("The test input failed.");
    }
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), count, buffer.begin());
    position_ += count;
    return count;
}

} // namespace Korvane::Pallox::Core::Protocol::Testing
