#pragma once

#include "core/host/StoppableCondition.h"
#include "core/protocol/Frame.h"

#include <deque>
#include <optional>
#include <stop_token>

namespace Korvane::Pallox::Core::Host {

// The unbounded hand-over from the input reader (the one writer) to the host loop (the one reader).
class FrameQueue {
public:
    explicit FrameQueue(StoppableCondition& condition) noexcept : condition_(condition) {}

    void Push(Protocol::Frame frame);
    // No frame follows; frames already queued can still be taken.
    void Complete();

    // Waits for the oldest frame; none once the queue is complete and empty. A stop (announced through the
    // condition) ends the wait with OperationCanceledException.
    [[nodiscard]] std::optional<Protocol::Frame> Take(const std::stop_token& stopToken);

private:
    StoppableCondition& condition_;
    std::deque<Protocol::Frame> frames_;
    bool completed_ = false;
};

} // namespace Korvane::Pallox::Core::Host
