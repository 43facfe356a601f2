#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace Korvane::Pallox::Core::Base {

// Starts a thread that nobody joins, for work the process may abandon: a read blocked on standard input, a
// request the host gave up on, a dialog that is still open when the process ends. Every such thread of the
// program starts here; a thread that must not be abandoned has an owner that joins it instead.
//
// Why not std::thread(...).detach(): the MinGW threading library recycles the record of a thread that ends
// before detach() is called, and the ended thread's exit handling then wipes the record of the next thread
// that receives it, which starts with no function or crashes. So the new thread waits at a gate until
// detach() has returned: it can never end before it is detached.
class DetachedThread {
public:
    // Throws std::system_error when no thread can be had; the body then never runs. As with std::thread, a
    // body that lets an exception escape ends the process.
    template <typename Body> static void Start(Body body) {
        const auto gate = std::make_shared<StartGate>();
        std::thread thread([gate, body = std::move(body)]() mutable {
            gate->WaitUntilOpen();
            body();
        });
        thread.detach();
        gate->Open();
    }

private:
    class StartGate {
    public:
        void Open();
        void WaitUntilOpen();

    private:
        std::mutex mutex_;
        std::condition_variable opened_;
        bool open_ = false;
    };
};

} // namespace Korvane::Pallox::Core::Base
