#include "core/host/RequestWorker.h"

#include "core/base/DetachedThread.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>

namespace Korvane::Pallox::Core::Host {

// What the worker object and its thread share; the thread holds it for as long as it runs.
struct RequestWorker::Shared {
    std::mutex Mutex;
    std::condition_variable Changed;
    // The request handed over and not yet taken by the thread.
    std::function<void()> Next;
    // From the hand-over until just before the answer is delivered.
    bool Busy = false;
    // Set when the worker object goes: the thread ends once it has nothing left to run.
    bool Retired = false;

    void MarkFree() {
        const std::scoped_lock lock(Mutex);
        Busy = false;
    }

    void Serve() {
        for (;;) {
            std::function<void()> request;
            {
                std::unique_lock lock(Mutex);
                Changed.wait(lock, [this] { return Next || Retired; });
                if (!Next) {
                    return;
                }
                request = std::exchange(Next, nullptr);
            }
            // Released here, before the next wait, so an idle worker holds nothing of its last request.
            request();
        }
    }
};

RequestWorker::RequestWorker() : shared_(std::make_shared<Shared>()) {
    Base::DetachedThread::Start([shared = shared_] { shared->Serve(); });
}

RequestWorker::~RequestWorker() {
    {
        const std::scoped_lock lock(shared_->Mutex);
        shared_->Retired = true;
    }
    shared_->Changed.notify_one();
}

std::optional<Base::Completion<Protocol::Payload>> RequestWorker::TryRun(std::function<Protocol::Payload()> request) {
    const Base::Promise<Protocol::Payload> answer;
    {
        const std::scoped_lock lock(shared_->Mutex);
        if (shared_->Busy) {
            return std::nullopt;
        }
        shared_->Busy = true;
        shared_->Next = [shared = shared_.get(), request = std::move(request), answer] {
            try {
                Protocol::Payload bytes = request();
                shared->MarkFree();
                answer.SetValue(std::move(bytes));
            } catch (...) {
                shared->MarkFree();
                answer.SetException(std::current_exception());
            }
        };
    }
    shared_->Changed.notify_one();
    return answer.GetCompletion();
}

} // namespace Korvane::Pallox::Core::Host
