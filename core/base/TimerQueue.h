#pragma once

#include "core/base/TimeProvider.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace Korvane::Pallox::Core::Base {

// The one-shot timers of a clock, ordered by due time. Times are offsets from an epoch the owning clock
// chooses; the owner decides when to fire what has come due.
class TimerQueue : public std::enable_shared_from_this<TimerQueue> {
public:
    using Offset = std::chrono::nanoseconds;

    [[nodiscard]] std::unique_ptr<ITimer> Add(Offset due, std::function<void()> callback);
    // Runs, on the calling thread and earliest first, every callback due at or before now.
    void FireDue(Offset now);
    [[nodiscard]] std::optional<Offset> NextDue() const;
    // Blocks until at least count callbacks are pending.
    void WaitForPending(std::size_t count);
    // Blocks, at most for bound, until a destroyed timer waits for its callback running on another thread;
    // false when the bound passed first.
    [[nodiscard]] bool WaitForCancelWaiting(std::chrono::milliseconds bound);

private:
    class QueuedTimer;
    using Key = std::pair<Offset, std::uint64_t>;

    // Removes a pending callback; waits for one that is running on another thread.
    void Cancel(std::uint64_t id);
    [[nodiscard]] std::optional<std::function<void()>> TakeDue(Offset now, std::uint64_t& id);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<Key, std::function<void()>> pending_;
    std::map<std::uint64_t, std::thread::id> running_;
    std::size_t waitingCancels_ = 0;
    std::uint64_t nextId_ = 1;
};

} // namespace Korvane::Pallox::Core::Base
