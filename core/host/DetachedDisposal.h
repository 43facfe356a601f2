#pragma once

#include "core/host/ICommandProcessor.h"

#include <memory>

namespace Korvane::Pallox::Core::Host {

// Disposes the processor on a thread of its own, which nobody waits for. Used when an abandoned request
// finishes: the finishing thread belongs to the processor, and its Dispose may wait for that very thread.
void DisposeOnOwnThread(std::shared_ptr<ICommandProcessor> processor) noexcept;

} // namespace Korvane::Pallox::Core::Host
