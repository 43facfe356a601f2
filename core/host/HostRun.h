#pragma once

#include "core/host/FrameQueue.h"
#include "core/host/StoppableCondition.h"

#include <optional>
#include <stop_token>

namespace Korvane::Pallox::Core::Host {

// What the loop, the input reader and the pending request of one run share. Held by each of them, so the
// reader, which nobody joins, never touches anything the finished run has freed.
// The stop callback that passes the caller's cancellation on to the run.
struct CancelRun {
    std::stop_source* Run;
    void operator()() const { Run->request_stop(); }
};

struct HostRun {
    // Linked to the caller's token; every read, wait, write and request of the run uses its token.
    std::stop_source Cancellation;
    // The one condition the loop waits on, for frames and for its pending request.
    StoppableCondition Changed;
    FrameQueue Frames{Changed};
    // Lives as long as the run's state, so it is never removed while another thread runs it.
    std::stop_callback<WakeOnStop> WakeWaiters{Cancellation.get_token(), WakeOnStop{&Changed}};
    // The link from the caller's token, kept here rather than in the run's frame for the same reason.
    std::optional<std::stop_callback<CancelRun>> LinkFromCaller;
};

} // namespace Korvane::Pallox::Core::Host
