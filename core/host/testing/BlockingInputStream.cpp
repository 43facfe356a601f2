#include "core/host/testing/BlockingInputStream.h"

#include "core/base/ArgumentErrors.h"

#include <algorithm>
#include <chrono>

namespace Korvane::Pallox::Core::Host::Testing {

void BlockingInputStream::Send(std::span<const std::uint8_t> bytes) {
    condition_.Update([&] { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); });
}

void BlockingInputStream::End() {
    condition_.Update([this] { ended_ = true; });
}

std::size_t BlockingInputStream::Read(std::span<std::uint8_t> buffer, std::stop_token stopToken) {
    // One callback for the one reader's token, removed with the stream, never while a stop runs it.
    if (!wake_) {
        wake_.emplace(stopToken, WakeOnStop{&condition_});
    }
    return condition_.Wait(
        stopToken, [this] { return !bytes_.empty() || ended_; },
        [&](bool ready) {
            if (!ready) {
                throw Base::OperationCanceledException();
            }
            const std::size_t count = std::min(buffer.size(), bytes_.size());
            std::copy_n(bytes_.begin(), count, buffer.begin());
            bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(count));
            return count;
        });
}

std::size_t WatchedInputStream::Read(std::span<std::uint8_t> buffer, std::stop_token stopToken) {
    {
        const std::scoped_lock lock(mutex_);
        ++activeReads_;
    }
    try {
        const std::size_t got = inner_.Read(buffer, std::move(stopToken));
        // Zero bytes into an empty buffer does not mean the end.
        Leave(got == 0 && !buffer.empty());
        return got;
    } catch (...) {
        Leave(true);
        throw;
    }
}

void WatchedInputStream::Leave(bool finished) {
    const std::scoped_lock lock(mutex_);
    --activeReads_;
    // Stays true once set, whatever later reads report.
    finished_ = finished_ || finished;
    changed_.notify_all();
}

bool WatchedInputStream::WaitUntilReaderLeft() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(60), [this] { return finished_ && activeReads_ == 0; });
}

} // namespace Korvane::Pallox::Core::Host::Testing
