#include "core/host/BufferedInput.h"

#include <algorithm>

namespace Korvane::Pallox::Core::Host {

BufferedInput::BufferedInput(Protocol::IInputStream& input, std::size_t capacity) : input_(input), buffer_(capacity) {}

std::size_t BufferedInput::Read(std::span<std::uint8_t> buffer, std::stop_token stopToken) {
    // Bytes already buffered do not outlast a stop. The stop goes to the input below, which refuses the
    // read as every input does, so the reader's last call always reaches the input it leaves.
    if (stopToken.stop_requested()) {
        start_ = end_;
        return input_.Read(buffer, std::move(stopToken));
    }
    if (start_ == end_) {
        if (buffer.size() >= buffer_.size()) {
            return input_.Read(buffer, std::move(stopToken));
        }
        start_ = 0;
        end_ = input_.Read(buffer_, std::move(stopToken));
    }
    const std::size_t count = std::min(buffer.size(), end_ - start_);
    std::copy_n(buffer_.begin() + static_cast<std::ptrdiff_t>(start_), count, buffer.begin());
    start_ += count;
    return count;
}

} // namespace Korvane::Pallox::Core::Host
