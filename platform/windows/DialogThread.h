#pragma once

#include "core/base/Completion.h"

#include <windows.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <utility>

namespace Korvane::Pallox::Platform::Windows {

// Runs each modal prompt's blocking Win32 call on a thread of its own, so that the request can wait for the
// answer asynchronously and close the dialog when it is cancelled.
class DialogThread {
public:
    // Returns once the dialog thread runs; the operation completes with the body's answer or fails with the
    // very error the body raised. Cancellation never completes it by itself: it only closes the thread's
    // windows, and the body's answer to that is the outcome. Failing to start the thread throws here.
    template <typename T>
    [[nodiscard]] static Core::Base::Completion<T> RunAsync(std::function<T()> body, std::stop_token cancellationToken);

    // Posts WM_CLOSE to every top-level window of the thread, at once and then every 200 ms, at most 50
    // times in all, until isDone answers true. The later attempts run on a thread of their own, which
    // nobody joins; nothing escapes from either.
    static void CloseUntilDoneAsync(DWORD threadId, std::function<bool()> isDone) noexcept;

    static BOOL CALLBACK CloseWindowCallback(HWND hwnd, LPARAM lParam);

private:
    // Starts the named, single-threaded-apartment thread, which nobody joins, and returns its id once it
    // runs.
    [[nodiscard]] static DWORD Start(std::function<void()> run);
};

template <typename T>
Core::Base::Completion<T> DialogThread::RunAsync(std::function<T()> body, std::stop_token cancellationToken) {
    // Whatever waits for the answer goes on elsewhere, so the dialog thread ends as soon as the body returns.
    Core::Base::Promise<T> promise(Core::Base::ContinuationThread::Own);
    auto completion = promise.GetCompletion();
    const DWORD threadId = Start([body = std::move(body), promise] {
        try {
            promise.SetValue(body());
        } catch (...) {
            promise.SetException(std::current_exception());
        }
    });
    using Registration = std::optional<std::stop_callback<std::function<void()>>>;
    auto registration = std::make_shared<Registration>();
    registration->emplace(std::move(cancellationToken), std::function<void()>([threadId, completion] {
                              CloseUntilDoneAsync(threadId, [completion] { return completion.IsCompleted(); });
                          }));
    // Once answered, a later cancellation has nothing to close.
    completion.OnCompleted([registration] { registration->reset(); });
    return completion;
}

} // namespace Korvane::Pallox::Platform::Windows
