#pragma once

#include "core/protocol/ByteStreams.h"

#include <cstdint>
#include <span>
#include <stop_token>
#include <vector>

namespace Korvane::Pallox::Core::Protocol::Testing {

// Records every write and flush in order; can be told to fail its writes or its flushes.
class RecordingOutputStream final : public IOutputStream {
public:
    struct Event {
        enum class Kind : std::uint8_t { Write, Flush };
        Kind What = Kind::Write;
        std::vector<std::uint8_t> Bytes;
        bool operator==(const Event&) const = default;
    };

    void FailWrites() noexcept { failWrites_ = true; }
    void FailFlushes() noexcept { failFlushes_ = true; }

    void Write(std::span<const std::uint8_t> bytes, std::stop_token stopToken) override;
    void Flush(std::stop_token stopToken) override;

    [[nodiscard]] const std::vector<Event>& Events() const noexcept { return events_; }

private:
    std::vector<Event> events_;
    bool failWrites_ = false;
    bool failFlushes_ = false;
};

} // namespace Korvane::Pallox::Core::Protocol::Testing
