#pragma once

#include "core/base/TimeProvider.h"
#include "core/base/TimerQueue.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>

namespace Korvane::Pallox::Core::Base {

// A clock that moves only when told to, for tests: time limits fire by Advance, never by wall time.
class ManualTimeProvider final : public TimeProvider {
public:
    // 2025-01-01T00:00:00Z unless a start is given.
    ManualTimeProvider();
    explicit ManualTimeProvider(std::chrono::system_clock::time_point start);

    [[nodiscard]] std::chrono::system_clock::time_point GetUtcNow() const override;
    // A timer whose due time has already come fires at once, on the creating thread.
    [[nodiscard]] std::unique_ptr<ITimer> CreateTimer(std::chrono::nanoseconds dueTime,
                                                      std::function<void()> callback) override;

    // Moves the clock forward and fires, on this thread and earliest first, every timer now due.
    void Advance(std::chrono::nanoseconds delta);
    // Blocks until at least count timers wait to fire, so a test advances only once the code under test
    // has armed its time limit.
    void WaitForPendingTimers(std::size_t count);
    // Blocks, at most for bound, until a destroyed timer waits for its callback running on another thread,
    // so a test releases the callback only once the destruction waits; false when the bound passed first.
    [[nodiscard]] bool WaitForDestructionWaiting(std::chrono::milliseconds bound);

private:
    [[nodiscard]] TimerQueue::Offset NowOffset() const;

    mutable std::mutex mutex_;
    std::chrono::system_clock::time_point now_;
    std::shared_ptr<TimerQueue> queue_ = std::make_shared<TimerQueue>();
};

} // namespace Korvane::Pallox::Core::Base
