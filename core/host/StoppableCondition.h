#pragma once

#include <condition_variable>
#include <mutex>
#include <stop_token>

namespace Korvane::Pallox::Core::Host {

// A mutex with a condition whose waits also end when a stop is requested. Whoever can stop the token must
// then wake the waiters with Update (WakeOnStop does it); the waits register no stop callback of their
// own, since destroying one while another thread runs it can hang with this toolchain's library.
class StoppableCondition {
public:
    // Runs change under the mutex and wakes the waiters.
    template <typename Change> void Update(Change change) {
        {
            const std::scoped_lock lock(mutex_);
            change();
        }
        // Outside the lock: a waiter woken while it is still held would block again at once on the mutex (under
        // Wine two more wineserver round trips for every hand-over).
        changed_.notify_all();
    }

    // Waits until ready() holds or the stop is requested; then, still under the mutex, returns take(true)
    // when ready() holds and take(false) otherwise.
    template <typename Ready, typename Take> auto Wait(const std::stop_token& stopToken, Ready ready, Take take) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return ready() || stopToken.stop_requested(); });
        return take(ready());
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
};

// The stop callback that wakes a condition's waiters.
struct WakeOnStop {
    StoppableCondition* Condition;
    void operator()() const {
        Condition->Update([] {});
    }
};

} // namespace Korvane::Pallox::Core::Host
