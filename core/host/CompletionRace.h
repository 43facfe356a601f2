#pragma once

#include "core/prompts/Completion.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>

namespace Korvane::Pallox::Core::Host {

// Set once from any thread, awaited by one waiter. Shared, so an operation that finishes after its
// waiter gave up still has something to set.
class CompletedSignal {
public:
    void Set();
    // True once set; false when the stop came first.
    [[nodiscard]] bool WaitUnlessStopped(const std::stop_token& stopToken);

private:
    std::mutex mutex_;
    std::condition_variable_any changed_;
    bool set_ = false;
};

// Races an operation against a stop: true when the operation has finished, false when the stop was
// requested first (or already). The operation is neither cancelled nor waited for on the way out.
template <typename T>
[[nodiscard]] bool FinishesBeforeStop(const Prompts::Completion<T>& operation, const std::stop_token& stopToken) {
    if (stopToken.stop_requested()) {
        return false;
    }
    const auto signal = std::make_shared<CompletedSignal>();
    operation.OnCompleted([signal] { signal->Set(); });
    return signal->WaitUnlessStopped(stopToken);
}

} // namespace Korvane::Pallox::Core::Host
