#pragma once

#include "core/host/FrameQueue.h"
#include "core/host/StoppableCondition.h"

#include <stop_token>

namespace Korvane::Pallox::Core::Host {

// What the loop, the input reader and the pending request of one run share. Held by each of them, so the
// reader, which nobody joins, never touches anything the finished run has freed.
struct HostRun {
    // Linked to the caller's token; every read, wait, write and request of the run uses its token.
    std::stop_source Cancellation;
    // The one condition the loop waits on, for frames and for its pending request.
    StoppableCondition Changed;
    FrameQueue Frames{Changed};
    // Lives as long as the run's state, so it is never removed while another thread runs it.
    std::stop_callback<WakeOnStop> WakeWaiters{Cancellation.get_token(), WakeOnStop{&Changed}};
};

} // namespace Korvane::Pallox::Core::Host
