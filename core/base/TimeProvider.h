#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace Korvane::Pallox::Core::Base {

// A one-shot timer. Destroying it cancels the callback; if the callback is already running on another
// thread, the destructor waits for it to return, so nothing the callback uses can be gone under it.
class ITimer {
public:
    ITimer() = default;
    ITimer(const ITimer&) = delete;
    ITimer& operator=(const ITimer&) = delete;
    ITimer(ITimer&&) = delete;
    ITimer& operator=(ITimer&&) = delete;
    virtual ~ITimer() = default;
};

// The clock: the current UTC time and one-shot timers, so that time limits can be driven by hand in tests.
class TimeProvider {
public:
    TimeProvider() = default;
    TimeProvider(const TimeProvider&) = delete;
    TimeProvider& operator=(const TimeProvider&) = delete;
    TimeProvider(TimeProvider&&) = delete;
    TimeProvider& operator=(TimeProvider&&) = delete;
    virtual ~TimeProvider() = default;

    [[nodiscard]] virtual std::chrono::system_clock::time_point GetUtcNow() const = 0;

    // Calls the callback once, when dueTime has passed on this clock, on a thread of the provider's
    // choosing. A callback must not throw.
    [[nodiscard]] virtual std::unique_ptr<ITimer> CreateTimer(std::chrono::nanoseconds dueTime,
                                                              std::function<void()> callback) = 0;
};

} // namespace Korvane::Pallox::Core::Base
