/*
 * Starts the thread a prompt runs on and asks its windows to close when the prompt is cancelled.
 * Start hands back the thread id, and CloseUntilDoneAsync uses that id to post WM_CLOSE round
 * after round, asking isDone before each one.
 */
#include "platform/windows/DialogThread.h"

#include "core/base/DetachedThread.h"
#include "platform/win32/NativeMethods.h"
#include "platform/win32/UniqueHandles.h"
#include "platform/windows/ThreadName.h"

#include <chrono>
#include <future>
#include <thread>

namespace Korvane::Pallox::Platform::Windows {
namespace {

constexpr wchar_t ThreadName[] = L"korvane-pallox-dialog";
constexpr int MaxCloseAttempts = 50;
constexpr std::chrono::milliseconds ClosePeriod{200};

void CloseThreadWindows(DWORD threadId) {
    Win32::NativeMethods::EnumThreadWindows(threadId, &DialogThread::CloseWindowCallback, 0);
}

} // namespace

DWORD DialogThread::Start(std::function<void()> run) {
    std::promise<DWORD> started;
    // The future has to be taken before the promise moves into the lambda.
    auto threadId = started.get_future();
    Core::Base::DetachedThread::Start([run = std::move(run), started = std::move(started)]() mutable {
        NameCurrentThread(ThreadName);
        // Without ole32 the body runs outside any apartment, and the dialog's own calls report the failure.
        const Win32::UniqueComApartment apartment = Win32::EnterSingleThreadedApartment();
        // Given out before the body runs, since a modal prompt blocks there and Start would
        // otherwise wait for its answer.
        started.set_value(GetCurrentThreadId());
        run();
    });
    return threadId.get();
}

void DialogThread::CloseUntilDoneAsync(DWORD threadId, std::function<bool()> isDone) noexcept {
    try {
        if (isDone()) {
            return;
        }
        CloseThreadWindows(threadId);
        Core::Base::DetachedThread::Start([threadId, isDone = std::move(isDone)] {
            try {
                // Counting starts at 1 because the calling thread has made the first attempt; the
                // 49 left take about 9.8 seconds.
                for (int attempt = 1; attempt < MaxCloseAttempts; ++attempt) {
                    std::this_thread::sleep_for(ClosePeriod);
                    if (isDone()) {
                        return;
                    }
                    CloseThreadWindows(threadId);
                }
            } catch (...) {
                // A failed attempt ends the closing; the prompt then stays up until the user closes it.
                return;
            }
        });
    } catch (...) {
        return;
    }
}

BOOL CALLBACK DialogThread::CloseWindowCallback(HWND hwnd, LPARAM /*lParam*/) {
    // Posting does not wait for the window's thread, and TRUE keeps the enumeration going to the
    // next window.
    Win32::NativeMethods::PostMessageW(hwnd, WM_CLOSE, 0, 0);
    return TRUE;
}

} // namespace Korvane::Pallox::Platform::Windows
