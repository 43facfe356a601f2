#include "core/host/DetachedDisposal.h"

#include "core/base/DetachedThread.h"

#include <utility>

namespace Korvane::Pallox::Core::Host {
namespace {

void DisposeQuietly(ICommandProcessor& processor) noexcept {
    try {
        processor.Dispose();
    } catch (...) {
        // Nobody is left to hear of it: the run that owned the processor has returned.
    }
}

} // namespace

void DisposeOnOwnThread(std::shared_ptr<ICommandProcessor> processor) noexcept {
    // The new thread takes the reference out of the holder, so it ends up the only owner and the
    // processor is destroyed there too, never on the caller's thread.
    const auto holder = std::make_shared<std::shared_ptr<ICommandProcessor>>(std::move(processor));
    try {
        Base::DetachedThread::Start([holder] {
            const std::shared_ptr<ICommandProcessor> owned = std::exchange(*holder, nullptr);
            DisposeQuietly(*owned);
        });
    } catch (...) {
        // No thread to be had: dispose here rather than never.
        DisposeQuietly(**holder);
    }
}

} // namespace Korvane::Pallox::Core::Host
