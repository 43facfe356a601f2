#pragma once

#include "core/host/FrameQueue.h"

#include <stop_token>

namespace Korvane::Pallox::Core::Host {

// What the loop and the input reader of one run share. Held by both, so the reader, which nobody joins,
// never touches anything the finished run has freed.
struct HostRun {
    // Linked to the caller's token; every read, wait, write and request of the run uses its token.
    std::stop_source Cancellation;
    FrameQueue Frames;
};

} // namespace Korvane::Pallox::Core::Host
