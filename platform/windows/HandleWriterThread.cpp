#include "platform/windows/HandleWriterThread.h"

#include "core/base/DetachedThread.h"
#include "platform/win32/PlatformErrors.h"
#include "platform/win32/ScopeGuard.h"

#include <algorithm>
#include <span>
#include <utility>

namespace Korvane::Pallox::Platform::Windows {
namespace {

// How often a caller waiting for a blocked write looks at its token, in milliseconds. The token is polled
// rather than watched by a stop callback: destroying a callback while another thread runs it can hang
// with this toolchain's library, and here the stop comes from another thread exactly while the write runs.
constexpr DWORD StopPollMilliseconds = 10;
// A cancellation can come before the thread has entered WriteFile and then finds nothing to cancel, so it
// is repeated for a moment before the write is left behind.
constexpr int CancelAttempts = 10;

DWORD WriteAll(HANDLE handle, std::span<const std::uint8_t> bytes) noexcept {
    while (!bytes.empty()) {
        const auto request = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), MAXDWORD));
        DWORD written = 0;
        if (WriteFile(handle, bytes.data(), request, &written, nullptr) == FALSE) {
            return GetLastError();
        }
        bytes = bytes.subspan(written);
    }
    return ERROR_SUCCESS;
}

} // namespace

// What the caller and the thread share; the thread holds it too, so a write left behind never touches
// freed memory. The lock and condition are the system's slim ones: every frame passes from one thread to
// the other and back, and with the thread library's condition variables, built on semaphores, that cost
// about half the host's throughput.
struct HandleWriterThread::Shared {
    explicit Shared(HANDLE output) noexcept : Output(output) {}

    void Run() noexcept {
        // Without a handle of its own a stopped write cannot be cancelled, only left behind.
        Win32::UniqueKernelHandle self;
        (void)DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), self.put(),
                              THREAD_TERMINATE, FALSE, 0);
        AcquireSRWLockExclusive(&Mutex);
        const Win32::ScopeGuard unlock([this] { ReleaseSRWLockExclusive(&Mutex); });
        Thread = std::move(self);
        for (;;) {
            while (!Pending && !Closing) {
                (void)SleepConditionVariableSRW(&Changed, &Mutex, INFINITE, 0);
            }
            if (!Pending) {
                return;
            }
            // The bytes are the thread's alone while a write is pending.
            ReleaseSRWLockExclusive(&Mutex);
            const DWORD error = WriteAll(Output, Bytes);
            AcquireSRWLockExclusive(&Mutex);
            Error = error;
            Pending = false;
            WakeAllConditionVariable(&Changed);
        }
    }

    // Under the lock. True once no write is pending; false when the stop came first and the pending write
    // did not end within the cancellation attempts.
    bool WaitUntilIdle(const std::stop_token& stopToken) noexcept {
        while (Pending && !stopToken.stop_requested()) {
            (void)SleepConditionVariableSRW(&Changed, &Mutex, StopPollMilliseconds, 0);
        }
        for (int attempt = 0; Pending && attempt < CancelAttempts; ++attempt) {
            if (Thread) {
                (void)CancelSynchronousIo(Thread.get());
            }
            (void)SleepConditionVariableSRW(&Changed, &Mutex, StopPollMilliseconds, 0);
        }
        return !Pending;
    }

    const HANDLE Output;
    SRWLOCK Mutex = SRWLOCK_INIT;
    CONDITION_VARIABLE Changed = CONDITION_VARIABLE_INIT;
    Win32::UniqueKernelHandle Thread;
    std::vector<std::uint8_t> Bytes;
    bool Pending = false;
    bool Closing = false;
    DWORD Error = ERROR_SUCCESS;
};

HandleWriterThread::~HandleWriterThread() {
    if (shared_) {
        AcquireSRWLockExclusive(&shared_->Mutex);
        const Win32::ScopeGuard unlock([this] { ReleaseSRWLockExclusive(&shared_->Mutex); });
        shared_->Closing = true;
        WakeAllConditionVariable(&shared_->Changed);
    }
}

HandleWriterThread::Outcome HandleWriterThread::Write(std::vector<std::uint8_t>& bytes,
                                                      const std::stop_token& stopToken) {
    if (stopToken.stop_requested()) {
        return Outcome::Stopped;
    }
    if (!shared_) {
        auto shared = std::make_shared<Shared>(handle_);
        // Never joined: a write the platform cannot cancel may block until the process ends.
        Core::Base::DetachedThread::Start([shared] { shared->Run(); });
        shared_ = std::move(shared);
    }
    AcquireSRWLockExclusive(&shared_->Mutex);
    const Win32::ScopeGuard unlock([this] { ReleaseSRWLockExclusive(&shared_->Mutex); });
    // An earlier write that was left behind may still be running.
    if (!shared_->WaitUntilIdle(stopToken)) {
        return Outcome::Stopped;
    }
    std::swap(shared_->Bytes, bytes);
    bytes.clear();
    shared_->Pending = true;
    WakeAllConditionVariable(&shared_->Changed);
    if (!shared_->WaitUntilIdle(stopToken)) {
        return Outcome::Stopped;
    }
    if (shared_->Error == ERROR_OPERATION_ABORTED && stopToken.stop_requested()) {
        return Outcome::Stopped;
    }
    Win32::ThrowIfWin32Error(static_cast<LONG>(shared_->Error), "WriteFile", Win32::OutputFailure{});
    return Outcome::Written;
}

} // namespace Korvane::Pallox::Platform::Windows
