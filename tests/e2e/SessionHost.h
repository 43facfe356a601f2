#pragma once

#include "tests/e2e/BrowserPort.h"

#include <chrono>
#include <future>
#include <memory>

namespace Korvane::Pallox::Tests::Session {

// The real host as host mode composes it, except that the origin policy admits the development origins,
// served over the browser port on a thread of its own, which nobody joins: a run that never returns is left
// to the end of the process.
class SessionHost {
public:
    static constexpr std::chrono::seconds ReturnBound{30};

    // The run shares the port, so a run that never returns still has its streams when the session gives up.
    explicit SessionHost(std::shared_ptr<BrowserPort> port);
    SessionHost(const SessionHost&) = delete;
    SessionHost& operator=(const SessionHost&) = delete;
    SessionHost(SessionHost&&) = delete;
    SessionHost& operator=(SessionHost&&) = delete;
    ~SessionHost() = default;

    // True when the run returned normally within the bound; a failure it raised is reported on stderr.
    [[nodiscard]] bool WaitForReturn();

private:
    std::shared_future<void> returned_;
};

} // namespace Korvane::Pallox::Tests::Session
