/*
 * Turns the deadline into a wait time clamped between 0 and INFINITE - 1, so a passed deadline
 * cannot wrap into a huge DWORD.
 */
#include "remote/windows/RequestBounds.h"

#include <algorithm>

namespace Korvane::Pallox::Remote {

DWORD RequestBounds::MillisecondsLeft() const noexcept {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - std::chrono::steady_clock::now()).count();
    // INFINITE is not a time left.
    return static_cast<DWORD>(std::clamp<std::chrono::milliseconds::rep>(left, 0, INFINITE - 1));
}

} // namespace Korvane::Pallox::Remote
