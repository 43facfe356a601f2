#include "core/base/Completion.h"

#include <future>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Korvane::Pallox::Core::Base {
namespace {

TEST(Completion, FirstOutcomeWinsAndLaterOnesAreIgnored) {
    const Promise<std::string> promise;
    auto completion = promise.GetCompletion();
    EXPECT_FALSE(completion.IsCompleted());
    promise.SetValue("first");
    promise.SetValue("second");
    promise.SetException(std::make_exception_ptr(std::runtime_error("late")));
    EXPECT_TRUE(completion.IsCompleted());
    EXPECT_EQ(completion.Exception(), nullptr);
    EXPECT_EQ(completion.Get(), "first");
}

TEST(Completion, GetRethrowsTheSameFailureObjectAndMarksItObserved) {
    const auto failure = std::make_exception_ptr(std::runtime_error("broken"));
    auto completion = Completion<int>::FromException(failure);
    EXPECT_FALSE(completion.FailureObserved());
    try {
        (void)completion.Get();
        FAIL() << "no failure";
    } catch (const std::runtime_error& caught) {
        EXPECT_EQ(std::current_exception(), failure);
        EXPECT_STREQ(caught.what(), "broken");
    }
    EXPECT_TRUE(completion.FailureObserved());
}

TEST(Completion, ContinuationsRunOnTheCompletingThreadOrAtOnceWhenAlreadyDone) {
    const Promise<int> promise;
    std::thread::id ranOn;
    promise.GetCompletion().OnCompleted([&] { ranOn = std::this_thread::get_id(); });
    std::jthread completer([&] { promise.SetValue(7); });
    const auto completerId = completer.get_id();
    completer.join();
    EXPECT_EQ(ranOn, completerId);

    bool ranAtOnce = false;
    promise.GetCompletion().OnCompleted([&] { ranAtOnce = true; });
    EXPECT_TRUE(ranAtOnce);
}

TEST(Completion, APromiseCanKeepItsContinuationsOffTheCompletingThread) {
    const Promise<int> promise(ContinuationThread::Own);
    std::vector<int> order;
    std::promise<std::thread::id> lastRanOn;
    const auto completion = promise.GetCompletion();
    completion.OnCompleted([&order] { order.push_back(1); });
    completion.OnFailed([&order](const std::exception_ptr& /*failure*/) { order.push_back(100); });
    completion.OnCompleted([&order, &lastRanOn] {
        order.push_back(2);
        lastRanOn.set_value(std::this_thread::get_id());
    });

    promise.SetValue(7);
    EXPECT_NE(lastRanOn.get_future().get(), std::this_thread::get_id());
    EXPECT_EQ(order, (std::vector<int>{1, 2}));

    bool ranAtOnce = false;
    completion.OnCompleted([&] { ranAtOnce = true; });
    EXPECT_TRUE(ranAtOnce);
}

TEST(Completion, OnFailedRunsOnlyForAFailureAndObservesIt) {
    int failures = 0;
    const auto count = [&](const std::exception_ptr& failure) {
        failures += failure ? 1 : 100;
    };
    Completion<int>::FromResult(1).OnFailed(count);
    EXPECT_EQ(failures, 0);

    const Promise<int> promise;
    promise.GetCompletion().OnFailed(count);
    promise.SetException(std::make_exception_ptr(std::logic_error("late")));
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(promise.GetCompletion().FailureObserved());
}

TEST(Completion, WaitReturnsOnceAnotherThreadCompletes) {
    const Promise<bool> promise;
    std::jthread completer([promise] { promise.SetValue(true); });
    auto completion = promise.GetCompletion();
    completion.Wait();
    EXPECT_TRUE(completion.Get());
}

} // namespace
} // namespace Korvane::Pallox::Core::Base
