/*
 * Carries payloads from the writing thread to the waiting test; Texts hands out copies, so a list
 * already taken does not change as frames arrive.
 */
#include "core/host/testing/FrameLog.h"

#include <chrono>
#include <utility>

namespace Korvane::Pallox::Core::Host::Testing {

void FrameLog::Add(Protocol::Payload payload) {
    const std::scoped_lock lock(mutex_);
    payloads_.push_back(std::move(payload));
    changed_.notify_all();
}

bool FrameLog::WaitForCount(std::size_t count) {
    std::unique_lock lock(mutex_);
    // Counts all payloads since construction: after two frames, waiting for the next means asking
    // for 3.
    return changed_.wait_for(lock, std::chrono::seconds(60), [&] { return payloads_.size() >= count; });
}

std::vector<std::string> FrameLog::Texts() {
    const std::scoped_lock lock(mutex_);
    std::vector<std::string> texts;
    texts.reserve(payloads_.size());
    for (const auto& payload : payloads_) {
        texts.emplace_back(payload.begin(), payload.end());
    }
    return texts;
}

} // namespace Korvane::Pallox::Core::Host::Testing
