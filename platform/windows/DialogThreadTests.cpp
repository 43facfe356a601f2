/*
 * Checks which thread a dialog body runs on, how its result or error comes back, where
 * continuations run, and how its windows are asked to close. The closing tests use a real window
 * that swallows WM_CLOSE and counts it in a process-wide atomic, so they reset the counter first
 * and end the window's loop with WM_QUIT. Promises fix the order between threads in some tests;
 * window state is polled up to PollBound.
 */
#include "platform/win32/ScopeGuard.h"
#include "platform/win32/UniqueHandles.h"
#include "platform/windows/DialogThread.h"
#include "platform/windows/testing/DialogDriver.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <objbase.h>
#include <stdexcept>
#include <thread>

namespace Korvane::Pallox::Platform::Windows {
namespace {

using Testing::WaitForCompletion;

// What the body saw of its own thread. It is the operation's answer, so it reaches the test thread
// through the completion. APTTYPE_CURRENT stands for an unknown apartment and matches neither
// accepted value.
struct ThreadFacts {
    DWORD Id = 0;
    std::wstring Name;
    APTTYPE Apartment = APTTYPE_CURRENT;
};

std::wstring CurrentThreadName() {
    using GetThreadDescriptionFunction = HRESULT(WINAPI*)(HANDLE, PWSTR*);
    // Looked up at run time, so that the test program still loads where kernel32 has no such
    // function; the name is then empty and the comparison fails.
    FARPROC address = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetThreadDescription");
    if (address == nullptr) {
        return {};
    }
    Win32::UniqueLocalMemory<wchar_t> name;
    if (FAILED(reinterpret_cast<GetThreadDescriptionFunction>(reinterpret_cast<void (*)()>(address))(GetCurrentThread(),
                                                                                                     name.put()))) {
        return {};
    }
    return name.get();
}

TEST(DialogThreadTest, BodyRunsOnANamedSingleThreadedApartmentThread) {
    auto completion = DialogThread::RunAsync<ThreadFacts>(
        [] {
            ThreadFacts facts;
            facts.Id = GetCurrentThreadId();
            facts.Name = CurrentThreadName();
            APTTYPEQUALIFIER qualifier{};
            if (FAILED(CoGetApartmentType(&facts.Apartment, &qualifier))) {
                facts.Apartment = APTTYPE_CURRENT;
            }
            return facts;
        },
        std::stop_token{});

    ASSERT_TRUE(WaitForCompletion(completion));
    const ThreadFacts facts = completion.Get();
    EXPECT_NE(facts.Id, GetCurrentThreadId());
    EXPECT_EQ(facts.Name, L"korvane-pallox-dialog");
    // The first single-threaded apartment of a process is its main one.
    EXPECT_TRUE(facts.Apartment == APTTYPE_STA || facts.Apartment == APTTYPE_MAINSTA) << facts.Apartment;
}

TEST(DialogThreadTest, FailureOfTheBodyIsTheOperationsFailure) {
    const auto failure = std::make_exception_ptr(std::runtime_error("dialog broke"));
    auto completion =
        DialogThread::RunAsync<int>([failure]() -> int { std::rethrow_exception(failure); }, std::stop_token{});

    ASSERT_TRUE(WaitForCompletion(completion));
    // Equal exception pointers mean the very same exception object, not just one with the same
    // type and text.
    EXPECT_EQ(completion.Exception(), failure);
}

TEST(DialogThreadTest, WhatWaitsForTheAnswerRunsElsewhereAndTheDialogThreadEndsWithoutWaitingForIt) {
    std::promise<void> attached;
    auto completion = DialogThread::RunAsync<DWORD>(
        [attached = attached.get_future().share()] {
            // Holds the body back until the continuation is attached; otherwise the operation
            // could be complete before OnCompleted is called.
            attached.wait();
            return GetCurrentThreadId();
        },
        std::stop_token{});
    std::promise<DWORD> continuationRanOn;
    std::promise<void> release;
    completion.OnCompleted([&continuationRanOn, released = release.get_future().share()] {
        continuationRanOn.set_value(GetCurrentThreadId());
        // Keeps the continuation busy until the end of the test, so the wait below shows that the
        // dialog thread ends without it.
        released.wait();
    });
    attached.set_value();

    const DWORD continuationThread = continuationRanOn.get_future().get();
    ASSERT_TRUE(WaitForCompletion(completion));
    const DWORD dialogThread = completion.Get();
    EXPECT_NE(continuationThread, dialogThread);
    // The dialog thread is gone while the continuation still runs.
    const HANDLE dialog = OpenThread(SYNCHRONIZE, FALSE, dialogThread);
    // A null handle is accepted: the thread has then ended already and its id can no longer be
    // opened.
    if (dialog != nullptr) {
        EXPECT_EQ(WaitForSingleObject(dialog, static_cast<DWORD>(Testing::PollBound.count() * 1000)), WAIT_OBJECT_0);
        CloseHandle(dialog);
    }
    release.set_value();
}

// A window that counts the WM_CLOSE messages it gets and ignores them, on its own message loop; a posted
// WM_APP marks that every message posted before it has been handled.
std::atomic<int> closeMessages{0};
std::atomic<bool> markerHandled{false};

LRESULT CALLBACK StubbornWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        // Returning 0 without calling DefWindowProcW keeps the window open, since the default
        // handling of WM_CLOSE destroys it.
        ++closeMessages;
        return 0;
    }
    if (message == WM_APP) {
        markerHandled = true;
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

int RunStubbornWindow(std::atomic<DWORD>& threadId) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &StubbornWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"KorvaneStubbornWindow";
    // A second call in the same process fails here because the class exists already;
    // CreateWindowExW then uses the one from the first call.
    RegisterClassW(&windowClass);
    HWND hwnd =
        CreateWindowExW(0, windowClass.lpszClassName, L"korvane stubborn window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                        0, 200, 100, nullptr, nullptr, windowClass.hInstance, nullptr);
    threadId = GetCurrentThreadId();
    MSG message{};
    // Zero means WM_QUIT and -1 an error, and either ends the loop. The null window filter lets
    // through a WM_QUIT posted to the thread.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    DestroyWindow(hwnd);
    return closeMessages.load();
}

// Cancelling the operation starts the closing attempts on the dialog thread's windows (how many there are
// in all is the next test's).
TEST(DialogThreadTest, CancellingClosesTheDialogThreadsWindowsWhileTheAnswerIsAwaited) {
    closeMessages = 0;
    std::atomic<DWORD> threadId{0};
    std::stop_source cancellation;
    auto completion =
        DialogThread::RunAsync<int>([&threadId] { return RunStubbornWindow(threadId); }, cancellation.get_token());
    ASSERT_NE(Testing::WaitForWindow(L"korvane stubborn window"), nullptr);

    cancellation.request_stop();
    const auto deadline = std::chrono::steady_clock::now() + Testing::PollBound;
    while (closeMessages.load() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(Testing::PollStep);
    }
    EXPECT_GT(closeMessages.load(), 0);
    // The window ignored the request, so the answer is still open: cancelling alone does not
    // complete the operation.
    EXPECT_FALSE(completion.IsCompleted());

    PostThreadMessageW(threadId.load(), WM_QUIT, 0, 0);
    ASSERT_TRUE(WaitForCompletion(completion));
    EXPECT_GT(completion.Get(), 0);
}

// Fulfils its promise when the last copy of the closing attempts' isDone is gone: the attempts are over.
class AttemptsOver {
public:
    explicit AttemptsOver(std::promise<void>& over) noexcept : over_(over) {}
    AttemptsOver(const AttemptsOver&) = delete;
    AttemptsOver& operator=(const AttemptsOver&) = delete;
    ~AttemptsOver() { over_.set_value(); }

private:
    std::promise<void>& over_;
};

TEST(DialogThreadTest, TheClosingAttemptsEndAfterTheFiftiethWithoutAnother) {
    closeMessages = 0;
    markerHandled = false;
    std::atomic<DWORD> threadId{0};
    std::thread window([&threadId] { (void)RunStubbornWindow(threadId); });
    // A failed ASSERT leaves the test early, and destroying a thread that is still joinable would
    // end the process, so the guard quits the loop and joins on the way out.
    const Win32::ScopeGuard quit([&] {
        PostThreadMessageW(threadId.load(), WM_QUIT, 0, 0);
        window.join();
    });
    const HWND hwnd = Testing::WaitForWindow(L"korvane stubborn window");
    ASSERT_NE(hwnd, nullptr);

    std::promise<void> over;
    std::atomic<int> asked{0};
    {
        // A std::function needs a copyable callable, so the copies share one AttemptsOver. The end
        // of the block drops the test's own reference; the promise is then fulfilled when the
        // closing thread lets go of the last copy, after 49 waits of 200 ms, about 9.8 seconds.
        const auto attempts = std::make_shared<AttemptsOver>(over);
        DialogThread::CloseUntilDoneAsync(threadId.load(), [attempts, &asked] {
            ++asked;
            return false;
        });
    }
    ASSERT_EQ(over.get_future().wait_for(Testing::PollBound), std::future_status::ready);
    // The attempts are over, so this lands behind the last WM_CLOSE in the same queue; once it is
    // handled, the count is final.
    PostMessageW(hwnd, WM_APP, 0, 0);
    const auto deadline = std::chrono::steady_clock::now() + Testing::PollBound;
    while (!markerHandled.load() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(Testing::PollStep);
    }
    ASSERT_TRUE(markerHandled.load());
    EXPECT_EQ(closeMessages.load(), 50);
    // Asked before the first attempt and before each of the 49 later ones.
    EXPECT_EQ(asked.load(), 50);
}

} // namespace
} // namespace Korvane::Pallox::Platform::Windows
