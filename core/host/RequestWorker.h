#pragma once

#include "core/base/Completion.h"
#include "core/protocol/Frame.h"

#include <functional>
#include <memory>
#include <optional>

namespace Korvane::Pallox::Core::Host {

// One long-lived thread that serves a processor's requests one at a time, so that a request costs a
// hand-off between two threads instead of a thread start. Its thread is one the process may abandon in the
// middle of a request; letting the worker go never waits for it: the thread ends by itself once it is idle.
class RequestWorker {
public:
    // Throws std::system_error when no thread can be had.
    RequestWorker();
    RequestWorker(const RequestWorker&) = delete;
    RequestWorker& operator=(const RequestWorker&) = delete;
    RequestWorker(RequestWorker&&) = delete;
    RequestWorker& operator=(RequestWorker&&) = delete;
    ~RequestWorker();

    // Runs the request on the worker's thread, or does nothing and answers none while an earlier request is
    // still running there. The worker is free again just before it delivers an answer, so a request asked
    // for as soon as the previous answer arrives always finds it free. The answer's continuations run on
    // the worker's thread; a failure of the request is the answer's failure.
    [[nodiscard]] std::optional<Base::Completion<Protocol::Payload>> TryRun(std::function<Protocol::Payload()> request);

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

} // namespace Korvane::Pallox::Core::Host
