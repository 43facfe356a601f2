#include "core/base/DetachedThread.h"

namespace Korvane::Pallox::Core::Base {

void DetachedThread::StartGate::Open() {
    {
        const std::scoped_lock lock(mutex_);
        open_ = true;
    }
    opened_.notify_one();
}

void DetachedThread::StartGate::WaitUntilOpen() {
    std::unique_lock lock(mutex_);
    opened_.wait(lock, [this] { return open_; });
}

} // namespace Korvane::Pallox::Core::Base
