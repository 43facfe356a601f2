#include "core/base/DetachedThread.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Korvane::Pallox::Core::Base {
namespace {

// Counts which bodies ran, each by its own index.
class Arrivals {
public:
    explicit Arrivals(std::size_t count) : ran_(count, 0) {}

    void Arrive(std::size_t index) {
        {
            const std::scoped_lock lock(mutex_);
            ++ran_[index];
            ++total_;
        }
        changed_.notify_all();
    }

    // A lost thread never arrives; the generous bound only keeps the test from hanging on one.
    [[nodiscard]] std::vector<int> WaitForAll() {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(60), [this] { return total_ >= ran_.size(); });
        return ran_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int> ran_;
    std::size_t total_ = 0;
};

TEST(DetachedThread, ManyShortThreadsStartedFromSeveralThreadsAtOnceEachRunTheirOwnBodyOnce) {
    constexpr std::size_t Starters = 4;
    constexpr std::size_t PerStarter = 500;
    Arrivals arrivals(Starters * PerStarter);
    {
        std::vector<std::jthread> starters;
        for (std::size_t starter = 0; starter < Starters; ++starter) {
            starters.emplace_back([&arrivals, starter] {
                for (std::size_t i = 0; i < PerStarter; ++i) {
                    DetachedThread::Start([&arrivals, index = starter * PerStarter + i] { arrivals.Arrive(index); });
                }
            });
        }
    }
    EXPECT_EQ(arrivals.WaitForAll(), std::vector<int>(Starters * PerStarter, 1));
}

// What the body holds is released on the new thread, so a last owner handed to it is destroyed there.
class ReportsWhereDestroyed {
public:
    explicit ReportsWhereDestroyed(std::promise<std::thread::id>& destroyedOn) : destroyedOn_(destroyedOn) {}
    ReportsWhereDestroyed(const ReportsWhereDestroyed&) = delete;
    ReportsWhereDestroyed& operator=(const ReportsWhereDestroyed&) = delete;
    ReportsWhereDestroyed(ReportsWhereDestroyed&&) = delete;
    ReportsWhereDestroyed& operator=(ReportsWhereDestroyed&&) = delete;
    ~ReportsWhereDestroyed() { destroyedOn_.set_value(std::this_thread::get_id()); }

private:
    std::promise<std::thread::id>& destroyedOn_;
};

TEST(DetachedThread, TheBodyAndWhatItHoldsEndOnTheNewThread) {
    std::promise<std::thread::id> ranOn;
    std::promise<std::thread::id> destroyedOn;
    auto owned = std::make_unique<ReportsWhereDestroyed>(destroyedOn);
    DetachedThread::Start(
        [&ranOn, owned = std::move(owned)]() mutable { ranOn.set_value(std::this_thread::get_id()); });

    const std::thread::id bodyThread = ranOn.get_future().get();
    EXPECT_NE(bodyThread, std::this_thread::get_id());
    EXPECT_EQ(destroyedOn.get_future().get(), bodyThread);
}

} // namespace
} // namespace Korvane::Pallox::Core::Base
