/*
 * Keeps pending callbacks ordered by due time and runs them on whichever thread calls FireDue. A
 * callback moves from pending_ to running_ when taken and leaves running_ once it returns; Cancel
 * uses these two maps to decide whether to remove, wait or return. One mutex guards this state,
 * and changed_ wakes the waiters when it changes.
 */
#include "core/base/TimerQueue.h"

#include <algorithm>

namespace Korvane::Pallox::Core::Base {

class TimerQueue::QueuedTimer final : public ITimer {
public:
    // Sharing ownership keeps the queue alive until the handle's destructor has called Cancel.
    QueuedTimer(std::shared_ptr<TimerQueue> queue, std::uint64_t id) : queue_(std::move(queue)), id_(id) {}
    QueuedTimer(const QueuedTimer&) = delete;
    QueuedTimer& operator=(const QueuedTimer&) = delete;
    QueuedTimer(QueuedTimer&&) = delete;
    QueuedTimer& operator=(QueuedTimer&&) = delete;
    ~QueuedTimer() override { queue_->Cancel(id_); }

private:
    std::shared_ptr<TimerQueue> queue_;
    std::uint64_t id_;
};

std::unique_ptr<ITimer> TimerQueue::Add(Offset due, std::function<void()> callback) {
    std::uint64_t id = 0;
    {
        const std::scoped_lock lock(mutex_);
        id = nextId_++;
        // The id breaks ties, so timers with the same due time fire in the order they were added.
        pending_.emplace(Key{due, id}, std::move(callback));
    }
    changed_.notify_all();
    // shared_from_this needs the queue to be owned by a shared_ptr already; otherwise it throws.
    return std::make_unique<QueuedTimer>(shared_from_this(), id);
}

void TimerQueue::FireDue(Offset now) {
    std::uint64_t id = 0;
    // The callback runs without the lock, so it may add or cancel timers itself. One it adds that
    // is due by now fires in this same loop.
    while (auto callback = TakeDue(now, id)) {
        (*callback)();
        {
            const std::scoped_lock lock(mutex_);
            running_.erase(id);
        }
        changed_.notify_all();
    }
}

std::optional<TimerQueue::Offset> TimerQueue::NextDue() const {
    const std::scoped_lock lock(mutex_);
    if (pending_.empty()) {
        return std::nullopt;
    }
    return pending_.begin()->first.first;
}

void TimerQueue::WaitForPending(std::size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this, count] { return pending_.size() >= count; });
}

bool TimerQueue::WaitForCancelWaiting(std::chrono::milliseconds bound) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, bound, [this] { return waitingCancels_ > 0; });
}

std::optional<std::function<void()>> TimerQueue::TakeDue(Offset now, std::uint64_t& id) {
    const std::scoped_lock lock(mutex_);
    if (pending_.empty() || pending_.begin()->first.first > now) {
        return std::nullopt;
    }
    // Leaving pending_ and entering running_ happen under one lock, so Cancel cannot miss a
    // callback between the two.
    auto entry = pending_.extract(pending_.begin());
    id = entry.key().second;
    running_.emplace(id, std::this_thread::get_id());
    return std::move(entry.mapped());
}

void TimerQueue::Cancel(std::uint64_t id) {
    std::unique_lock lock(mutex_);
    // The map is ordered by due time first, so finding an id takes a linear search.
    const auto pending =
        std::find_if(pending_.begin(), pending_.end(), [id](const auto& entry) { return entry.first.second == id; });
    if (pending != pending_.end()) {
        pending_.erase(pending);
        return;
    }
    // A timer destroyed from inside its own callback must not wait for itself.
    ++waitingCancels_;
    changed_.notify_all();
    // A timer that has already finished is in neither map, so this returns at once. Other threads
    // can see the raised count only when the wait really blocks and releases the lock.
    changed_.wait(lock, [this, id] {
        const auto running = running_.find(id);
        return running == running_.end() || running->second == std::this_thread::get_id();
    });
    --waitingCancels_;
}

} // namespace Korvane::Pallox::Core::Base
