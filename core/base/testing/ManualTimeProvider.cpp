/*
 * Keeps a settable time and passes it to a TimerQueue as an offset from the system clock's epoch.
 * Both creating a timer and advancing the clock end by firing what is due, on the calling thread.
 * The time has its own mutex, separate from the queue's.
 */
#include "core/base/testing/ManualTimeProvider.h"

namespace Korvane::Pallox::Core::Base {

ManualTimeProvider::ManualTimeProvider()
    : ManualTimeProvider(std::chrono::sys_days{std::chrono::year{2025} / std::chrono::January / 1}) {}

ManualTimeProvider::ManualTimeProvider(std::chrono::system_clock::time_point start) : now_(start) {}

std::chrono::system_clock::time_point ManualTimeProvider::GetUtcNow() const {
    const std::scoped_lock lock(mutex_);
    return now_;
}

std::unique_ptr<ITimer> ManualTimeProvider::CreateTimer(std::chrono::nanoseconds dueTime,
                                                        std::function<void()> callback) {
    // The timer is queued before the firing step, so a zero dueTime, whose offset equals the
    // current time, fires within this call.
    auto timer = queue_->Add(NowOffset() + dueTime, std::move(callback));
    // Read the time again: an Advance running meanwhile may have passed the new timer's due time.
    queue_->FireDue(NowOffset());
    return timer;
}

void ManualTimeProvider::Advance(std::chrono::nanoseconds delta) {
    {
        // The lock ends before firing, because a callback that reads the clock or creates a timer
        // takes this mutex again. Callbacks see the fully advanced time, not their own due time.
        const std::scoped_lock lock(mutex_);
        now_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(delta);
    }
    queue_->FireDue(NowOffset());
}

void ManualTimeProvider::WaitForPendingTimers(std::size_t count) {
    queue_->WaitForPending(count);
}

bool ManualTimeProvider::WaitForDestructionWaiting(std::chrono::milliseconds bound) {
    return queue_->WaitForCancelWaiting(bound);
}

TimerQueue::Offset ManualTimeProvider::NowOffset() const {
    const std::scoped_lock lock(mutex_);
    return std::chrono::duration_cast<TimerQueue::Offset>(now_.time_since_epoch());
}

} // namespace Korvane::Pallox::Core::Base
