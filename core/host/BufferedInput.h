#pragma once

#include "core/protocol/ByteStreams.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stop_token>
#include <vector>

namespace Korvane::Pallox::Core::Host {

// Reads its input in large pieces, so that a frame's header and payload, or a burst of frames, cost one
// read of the input instead of one each. A read as large as the buffer goes straight to the input.
class BufferedInput final : public Protocol::IInputStream {
public:
    BufferedInput(Protocol::IInputStream& input, std::size_t capacity);

    [[nodiscard]] std::size_t Read(std::span<std::uint8_t> buffer, std::stop_token stopToken) override;

private:
    Protocol::IInputStream& input_;
    std::vector<std::uint8_t> buffer_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
};

} // namespace Korvane::Pallox::Core::Host
