#pragma once

#include "core/base/TimeProvider.h"
#include "core/base/TimerQueue.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

namespace Korvane::Pallox::Core::Base {

// The real clock. Timers run on one thread of the provider, measured on the monotonic clock so that a
// change of the wall clock does not stretch or cut a time limit.
class SystemTimeProvider final : public TimeProvider {
public:
    SystemTimeProvider();
    SystemTimeProvider(const SystemTimeProvider&) = delete;
    SystemTimeProvider& operator=(const SystemTimeProvider&) = delete;
    SystemTimeProvider(SystemTimeProvider&&) = delete;
    SystemTimeProvider& operator=(SystemTimeProvider&&) = delete;
    ~SystemTimeProvider() override = default;

    // The process-wide instance, the same object on every call.
    [[nodiscard]] static const std::shared_ptr<TimeProvider>& Shared();

    [[nodiscard]] std::chrono::system_clock::time_point GetUtcNow() const override;
    [[nodiscard]] std::unique_ptr<ITimer> CreateTimer(std::chrono::nanoseconds dueTime,
                                                      std::function<void()> callback) override;

private:
    void RunTimers(const std::stop_token& stop);

    std::shared_ptr<TimerQueue> queue_ = std::make_shared<TimerQueue>();
    std::mutex mutex_;
    std::condition_variable_any queueChanged_;
    std::uint64_t generation_ = 0;
    // Last, so that it starts after everything it uses and is stopped and joined first.
    std::jthread thread_;
};

} // namespace Korvane::Pallox::Core::Base
