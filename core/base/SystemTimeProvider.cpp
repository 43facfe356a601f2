#include "core/base/SystemTimeProvider.h"

namespace Korvane::Pallox::Core::Base {
namespace {

TimerQueue::Offset MonotonicNow() {
    return std::chrono::duration_cast<TimerQueue::Offset>(std::chrono::steady_clock::now().time_since_epoch());
}

} // namespace

SystemTimeProvider::SystemTimeProvider() : thread_([this](const std::stop_token& stop) { RunTimers(stop); }) {}

const std::shared_ptr<TimeProvider>& SystemTimeProvider::Shared() {
    static const std::shared_ptr<TimeProvider> instance = std::make_shared<SystemTimeProvider>();
    return instance;
}

std::chrono::system_clock::time_point SystemTimeProvider::GetUtcNow() const {
    return std::chrono::system_clock::now();
}

std::unique_ptr<ITimer> SystemTimeProvider::CreateTimer(std::chrono::nanoseconds dueTime,
                                                        std::function<void()> callback) {
    std::unique_ptr<ITimer> timer;
    {
        // Under the provider's lock, so the timer thread cannot miss a timer that is due sooner.
        const std::scoped_lock lock(mutex_);
        timer = queue_->Add(MonotonicNow() + dueTime, std::move(callback));
        ++generation_;
    }
    queueChanged_.notify_all();
    return timer;
}

void SystemTimeProvider::RunTimers(const std::stop_token& stop) {
    while (!stop.stop_requested()) {
        {
            std::unique_lock lock(mutex_);
            const auto seen = generation_;
            const auto changed = [this, seen] {
                return generation_ != seen;
            };
            if (const auto next = queue_->NextDue()) {
                const std::chrono::steady_clock::time_point deadline{
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(*next)};
                queueChanged_.wait_until(lock, stop, deadline, changed);
            } else {
                queueChanged_.wait(lock, stop, changed);
            }
        }
        queue_->FireDue(MonotonicNow());
    }
}

} // namespace Korvane::Pallox::Core::Base
