/*
 * Exercises the manual clock first, where time moves only through Advance, and then the system
 * clock with real delays. The manual cases cover firing, cancelling, and destroying a handle while
 * its callback runs, on the same thread or another. Promises and completions order the threads, so
 * those steps do not rely on sleeps.
 */
#include "core/base/Completion.h"
#include "core/base/SystemTimeProvider.h"
#include "core/base/testing/ManualTimeProvider.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace Korvane::Pallox::Core::Base {
namespace {

using namespace std::chrono_literals;

TEST(ManualTimeProvider, FiresTimersOnlyWhenAdvancedPastTheirDueTimeEarliestFirst) {
    ManualTimeProvider clock;
    const auto start = clock.GetUtcNow();
    std::vector<int> fired;
    const auto late = clock.CreateTimer(30s, [&] { fired.push_back(30); });
    const auto early = clock.CreateTimer(10s, [&] { fired.push_back(10); });

    // Nine seconds is one short of the first due time; the next second reaches it exactly, which
    // counts as due.
    clock.Advance(9s);
    EXPECT_TRUE(fired.empty());
    clock.Advance(1s);
    EXPECT_EQ(fired, std::vector<int>{10});
    clock.Advance(1h);
    EXPECT_EQ(fired, (std::vector<int>{10, 30}));
    // Both timers are one-shot, so a further hour must add nothing.
    clock.Advance(1h);
    EXPECT_EQ(fired.size(), 2U);
    EXPECT_EQ(clock.GetUtcNow() - start, 2h + 10s);
}

TEST(ManualTimeProvider, ATimerAlreadyDueFiresOnCreation) {
    ManualTimeProvider clock;
    bool fired = false;
    // The callback runs inside CreateTimer, before the handle is returned.
    const auto timer = clock.CreateTimer(0s, [&] { fired = true; });
    EXPECT_TRUE(fired);
}

TEST(ManualTimeProvider, DestroyingTheHandleCancelsTheTimer) {
    ManualTimeProvider clock;
    bool fired = false;
    clock.CreateTimer(1s, [&] { fired = true; }).reset();
    clock.Advance(1min);
    EXPECT_FALSE(fired);
}

TEST(ManualTimeProvider, ATimerMayDestroyItsOwnHandleFromItsCallback) {
    ManualTimeProvider clock;
    std::unique_ptr<ITimer> timer;
    // The lambda refers to the variable, which holds the handle by the time Advance runs it. The
    // reset then enters Cancel on the thread running the callback, which must return without
    // waiting.
    timer = clock.CreateTimer(1s, [&] { timer.reset(); });
    clock.Advance(1s);
    EXPECT_EQ(timer, nullptr);
}

TEST(ManualTimeProvider, DestroyingTheHandleWaitsForACallbackRunningOnAnotherThread) {
    ManualTimeProvider clock;
    const Promise<bool> started;
    const Promise<bool> release;
    std::atomic<bool> returned = false;
    auto timer = clock.CreateTimer(1s, [&] {
        started.SetValue(true);
        release.GetCompletion().Wait();
        returned = true;
    });
    std::jthread advancer([&] { clock.Advance(1s); });
    // Once started is set, the callback is running and no longer pending, so the reset below has
    // to wait and cannot simply remove it.
    started.GetCompletion().Wait();
    // Released once the destruction waits (the bound only keeps a destruction that does not wait from
    // hanging the test: it then returns before the release, and the check below fails).
    std::atomic<bool> destructionWaited = false;
    std::jthread releaser([&] {
        destructionWaited = clock.WaitForDestructionWaiting(10s);
        release.SetValue(true);
    });
    timer.reset();
    // The callback sets returned as its last step, so a reset that came back too early would find
    // it false.
    EXPECT_TRUE(returned);
    // Joining first makes sure the releaser has stored its result before it is checked.
    releaser.join();
    EXPECT_TRUE(destructionWaited);
}

TEST(SystemTimeProvider, TheSharedInstanceIsOneObjectOnTheWallClock) {
    const auto& clock = SystemTimeProvider::Shared();
    EXPECT_EQ(clock, SystemTimeProvider::Shared());
    const auto before = std::chrono::system_clock::now();
    const auto now = clock->GetUtcNow();
    EXPECT_LE(before, now);
    EXPECT_LE(now, std::chrono::system_clock::now());
}

TEST(SystemTimeProvider, FiresADueTimerAndNeverACancelledOne) {
    SystemTimeProvider clock;
    std::atomic<bool> cancelledFired = false;
    auto cancelled = clock.CreateTimer(1ms, [&] { cancelledFired = true; });
    cancelled.reset();
    const Promise<std::thread::id> firedOn;
    // Due later than the cancelled timer, so once this one has fired the other's time has passed
    // as well. The completion is taken from the original promise, while the callback sets a copy.
    const auto timer = clock.CreateTimer(5ms, [firedOn] { firedOn.SetValue(std::this_thread::get_id()); });
    auto fired = firedOn.GetCompletion();
    EXPECT_NE(fired.Get(), std::this_thread::get_id());
    EXPECT_FALSE(cancelledFired);
}

TEST(SystemTimeProvider, ALaterTimerDoesNotHoldBackAnEarlierOne) {
    SystemTimeProvider clock;
    // With an hour-long timer already pending, the clock must still notice the nearer one;
    // otherwise Get below would keep waiting.
    const auto far = clock.CreateTimer(1h, [] {});
    const Promise<bool> fired;
    const auto near = clock.CreateTimer(1ms, [fired] { fired.SetValue(true); });
    EXPECT_TRUE(fired.GetCompletion().Get());
}

} // namespace
} // namespace Korvane::Pallox::Core::Base
