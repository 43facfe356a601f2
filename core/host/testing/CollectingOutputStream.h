#pragma once

#include "core/host/testing/FrameLog.h"
#include "core/protocol/ByteStreams.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <stop_token>
#include <vector>

namespace Korvane::Pallox::Core::Host::Testing {

// Cuts the written bytes into frames for a FrameLog. After failAfterFrames complete frames every write
// fails with IOException, as a pipe does once its reader has gone.
class CollectingOutputStream final : public Protocol::IOutputStream {
public:
    explicit CollectingOutputStream(FrameLog& log,
                                    std::size_t failAfterFrames = std::numeric_limits<std::size_t>::max()) noexcept
        : log_(log), failAfterFrames_(failAfterFrames) {}

    void Write(std::span<const std::uint8_t> bytes, std::stop_token stopToken) override;
    void Flush(std::stop_token stopToken) override;

private:
    FrameLog& log_;
    std::size_t failAfterFrames_;
    std::size_t frames_ = 0;
    std::vector<std::uint8_t> pending_;
};

} // namespace Korvane::Pallox::Core::Host::Testing
