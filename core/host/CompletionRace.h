#pragma once

#include "core/base/Completion.h"
#include "core/host/HostRun.h"

#include <memory>

namespace Korvane::Pallox::Core::Host {

// Races an operation against the run's cancellation: true when the operation has finished, false when
// the cancellation came first (or already). The operation is neither cancelled nor waited for on the way
// out; its continuation keeps the run's state alive until it finishes.
template <typename T>
[[nodiscard]] bool FinishesBeforeStop(const Base::Completion<T>& operation, const std::shared_ptr<HostRun>& run) {
    const std::stop_token stopToken = run->Cancellation.get_token();
    if (stopToken.stop_requested()) {
        return false;
    }
    if (operation.IsCompleted()) {
        return true;
    }
    const auto finished = std::make_shared<bool>(false);
    operation.OnCompleted([run, finished] { run->Changed.Update([&] { *finished = true; }); });
    return run->Changed.Wait(
        stopToken, [&] { return *finished; }, [&](bool ready) { return ready && !stopToken.stop_requested(); });
}

} // namespace Korvane::Pallox::Core::Host
