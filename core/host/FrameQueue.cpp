#include "core/host/FrameQueue.h"

#include "core/protocol/ArgumentErrors.h"

#include <utility>

namespace Korvane::Pallox::Core::Host {

void FrameQueue::Push(Protocol::Frame frame) {
    const std::scoped_lock lock(mutex_);
    frames_.push_back(std::move(frame));
    changed_.notify_one();
}

void FrameQueue::Complete() {
    const std::scoped_lock lock(mutex_);
    completed_ = true;
    changed_.notify_one();
}

std::optional<Protocol::Frame> FrameQueue::Take(const std::stop_token& stopToken) {
    std::unique_lock lock(mutex_);
    if (!changed_.wait(lock, stopToken, [this] { return !frames_.empty() || completed_; })) {
        throw Protocol::OperationCanceledException();
    }
    if (frames_.empty()) {
        return std::nullopt;
    }
    Protocol::Frame frame = std::move(frames_.front());
    frames_.pop_front();
    return frame;
}

} // namespace Korvane::Pallox::Core::Host
