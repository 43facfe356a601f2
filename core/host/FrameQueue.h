#pragma once

#include "core/protocol/Frame.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <stop_token>

namespace Korvane::Pallox::Core::Host {

// The unbounded hand-over from the input reader (the one writer) to the host loop (the one reader).
class FrameQueue {
public:
    void Push(Protocol::Frame frame);
    // No frame follows; frames already queued can still be taken.
    void Complete();

    // Waits for the oldest frame; none once the queue is complete and empty. A stop ends the wait with
    // OperationCanceledException.
    [[nodiscard]] std::optional<Protocol::Frame> Take(const std::stop_token& stopToken);

private:
    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::deque<Protocol::Frame> frames_;
    bool completed_ = false;
};

} // namespace Korvane::Pallox::Core::Host
