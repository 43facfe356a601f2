#pragma once

#include "remote/windows/RequestFailures.h"

#include <chrono>
#include <stop_token>

namespace Korvane::Pallox::Remote {

// What bounds every wait of one request and how its failures are told.
struct RequestBounds {
    std::chrono::steady_clock::time_point Deadline;
    std::stop_token Stop;
    RequestFailures Failures;

    // The time left before the deadline, in whole milliseconds; zero once it has passed.
    [[nodiscard]] DWORD MillisecondsLeft() const noexcept;
};

} // namespace Korvane::Pallox::Remote
