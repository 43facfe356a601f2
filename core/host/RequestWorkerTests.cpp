#include "core/host/RequestWorker.h"

#include <future>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Korvane::Pallox::Core::Host {
namespace {

using Protocol::Payload;

Payload Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// A request that reports its thread and then waits until the test lets it answer.
class HeldRequest {
public:
    // Good for one run, since a promise can be set and give its future only once. The body
    // captures this, so the object must outlive the request.
    [[nodiscard]] std::function<Payload()> Body() {
        return [this] {
            started_.set_value(std::this_thread::get_id());
            release_.get_future().wait();
            return Bytes("held");
        };
    }
    [[nodiscard]] std::thread::id WaitUntilStarted() { return started_.get_future().get(); }
    void Release() { release_.set_value(); }

private:
    std::promise<std::thread::id> started_;
    std::promise<void> release_;
};

TEST(RequestWorker, ServesEveryRequestOnOneThreadOfItsOwnAndPassesFailuresOn) {
    RequestWorker worker;
    // Filled on the worker's thread without a lock: each entry is added before its answer is
    // delivered, and the test waits for that answer before it goes on.
    std::vector<std::thread::id> servedOn;
    for (int i = 0; i < 50; ++i) {
        auto answer = worker.TryRun([&servedOn, i] {
            servedOn.push_back(std::this_thread::get_id());
            return Bytes("answer " + std::to_string(i));
        });
        // The loop asks again right after each answer, so this fails if the worker is freed only
        // after delivery.
        ASSERT_TRUE(answer.has_value()) << "request " << i << " found the worker busy";
        EXPECT_EQ(answer->Get(), Bytes("answer " + std::to_string(i)));
    }
    EXPECT_NE(servedOn.front(), std::this_thread::get_id());
    // Compares with a list of the same length filled with the first id, so one different thread is
    // enough to fail.
    EXPECT_EQ(servedOn, std::vector<std::thread::id>(servedOn.size(), servedOn.front()));

    const auto failure = std::make_exception_ptr(std::runtime_error("broken"));
    auto failed = worker.TryRun([failure]() -> Payload { std::rethrow_exception(failure); });
    ASSERT_TRUE(failed.has_value());
    // Pointers to exceptions are equal only when they refer to the same exception object.
    EXPECT_EQ(failed->Exception(), failure);
    auto next = worker.TryRun([] { return Bytes("after the failure"); });
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->Get(), Bytes("after the failure"));
}

TEST(RequestWorker, RefusesARequestWhileOneIsRunningAndIsFreeOnceItHasAnswered) {
    RequestWorker worker;
    HeldRequest held;
    auto first = worker.TryRun(held.Body());
    ASSERT_TRUE(first.has_value());
    // Makes sure the first request is running on the thread, not merely handed over.
    static_cast<void>(held.WaitUntilStarted());

    bool refusedRan = false;
    EXPECT_FALSE(worker
                     .TryRun([&refusedRan] {
                         refusedRan = true;
                         return Payload{};
                     })
                     .has_value());

    held.Release();
    EXPECT_EQ(first->Get(), Bytes("held"));
    auto second = worker.TryRun([] { return Bytes("second"); });
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->Get(), Bytes("second"));
    // Read after another request has answered, so a refused one that was kept and run before it
    // would show.
    EXPECT_FALSE(refusedRan);
}

TEST(RequestWorker, LettingTheWorkerGoLeavesItsRunningRequestToFinishAlone) {
    HeldRequest held;
    std::optional<Base::Completion<Payload>> answer;
    {
        RequestWorker worker;
        answer = worker.TryRun(held.Body());
        ASSERT_TRUE(answer.has_value());
        static_cast<void>(held.WaitUntilStarted());
    }
    EXPECT_FALSE(answer->IsCompleted());
    held.Release();
    EXPECT_EQ(answer->Get(), Bytes("held"));
}

} // namespace
} // namespace Korvane::Pallox::Core::Host
