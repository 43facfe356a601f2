#pragma once

#include <utility>

namespace Korvane::Pallox::Platform::Win32 {

// Runs an action when the scope is left, however it is left, unless dismissed first. For undoing a
// change of state that is not a handle (a thread's error mode, a lock, a wiped buffer).
template <typename Action> class [[nodiscard]] ScopeGuard {
public:
    explicit ScopeGuard(Action action) noexcept : action_(std::move(action)) {}
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;
    ScopeGuard(ScopeGuard&&) = delete;
    ScopeGuard& operator=(ScopeGuard&&) = delete;
    ~ScopeGuard() {
        if (armed_) {
            action_();
        }
    }

    void Dismiss() noexcept { armed_ = false; }

private:
    Action action_;
    bool armed_ = true;
};

} // namespace Korvane::Pallox::Platform::Win32
