#include "core/host/FrameQueue.h"

#include "core/base/ArgumentErrors.h"

#include <utility>

namespace Korvane::Pallox::Core::Host {

void FrameQueue::Push(Protocol::Frame frame) {
    condition_.Update([&] { frames_.push_back(std::move(frame)); });
}

void FrameQueue::Complete() {
    condition_.Update([this] { completed_ = true; });
}

std::optional<Protocol::Frame> FrameQueue::Take(const std::stop_token& stopToken) {
    return condition_.Wait(
        stopToken, [this] { return !frames_.empty() || completed_; },
        [this](bool ready) -> std::optional<Protocol::Frame> {
            if (!ready) {
                throw Base::OperationCanceledException();
            }
            if (frames_.empty()) {
                return std::nullopt;
            }
            Protocol::Frame frame = std::move(frames_.front());
            frames_.pop_front();
            return frame;
        });
}

} // namespace Korvane::Pallox::Core::Host
