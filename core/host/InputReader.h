#pragma once

#include "core/host/HostRun.h"
#include "core/protocol/ByteStreams.h"

#include <cstdint>
#include <memory>

namespace Korvane::Pallox::Core::Host {

// Starts the detached thread that reads frames from the input into the run's queue. When the input ends
// or fails, or the run is cancelled, it completes the queue and cancels the run. The input must stay
// usable for as long as a read may be blocked on it (for standard input: the life of the process).
void StartInputReader(Protocol::IInputStream& input, std::shared_ptr<HostRun> run, std::int32_t maxPayloadLength);

} // namespace Korvane::Pallox::Core::Host
