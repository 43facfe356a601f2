/*
 * A one-way signal: nothing here clears the flag, so a wait that starts after Set returns at once.
 */
#include "core/host/CompletionRace.h"

namespace Korvane::Pallox::Core::Host {

void CompletedSignal::Set() {
    const std::scoped_lock lock(mutex_);
    set_ = true;
    changed_.notify_all();
}

bool CompletedSignal::WaitUnlessStopped(const std::stop_token& stopToken) {
    std::unique_lock lock(mutex_);
    // A requested stop wins even when the signal is already set.
    return changed_.wait(lock, stopToken, [this] { return set_; }) && !stopToken.stop_requested();
}

} // namespace Korvane::Pallox::Core::Host
