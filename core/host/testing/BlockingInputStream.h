#pragma once

#include "core/host/StoppableCondition.h"
#include "core/protocol/ByteStreams.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <vector>

namespace Korvane::Pallox::Core::Host::Testing {

// An in-memory pipe: reads block until bytes are sent, the input is ended, or the stop is requested.
// One reader, with one stop token, per stream.
class BlockingInputStream final : public Protocol::IInputStream {
public:
    void Send(std::span<const std::uint8_t> bytes);
    void End();

    [[nodiscard]] std::size_t Read(std::span<std::uint8_t> buffer, std::stop_token stopToken) override;

private:
    StoppableCondition condition_;
    std::deque<std::uint8_t> bytes_;
    bool ended_ = false;
    std::optional<std::stop_callback<WakeOnStop>> wake_;
};

// Passes reads through and tells when the reader has left for good (a read gave the end or failed and no
// read is in progress), so a test may free the streams without pulling them from under a detached reader.
class WatchedInputStream final : public Protocol::IInputStream {
public:
    explicit WatchedInputStream(Protocol::IInputStream& inner) noexcept : inner_(inner) {}

    [[nodiscard]] std::size_t Read(std::span<std::uint8_t> buffer, std::stop_token stopToken) override;

    // False when the reader is still there after a generous wait.
    [[nodiscard]] bool WaitUntilReaderLeft();

private:
    void Leave(bool finished);

    Protocol::IInputStream& inner_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int activeReads_ = 0;
    bool finished_ = false;
};

} // namespace Korvane::Pallox::Core::Host::Testing
