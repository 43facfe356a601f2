/*
 * Bridges WinHTTP's callbacks and the thread that waits for a request's steps. Attach must come
 * first; each step then runs as BeginStep, the WinHTTP call, Wait. OnStatus turns notifications
 * into a Completion stored under the mutex, which wakes the waiter. Closing the handle, from
 * either side, leads to a final notification that ends a pending step and releases the object's
 * share in itself.
 */
#include "remote/windows/RequestNotifications.h"

#include "platform/win32/ScopeGuard.h"
#include "platform/win32/UniqueHandles.h"
#include "remote/windows/WinHttpMethods.h"

#include <algorithm>

namespace Korvane::Pallox::Remote {

namespace {

constexpr DWORD Notifications =
    WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS | WINHTTP_CALLBACK_FLAG_SEND_REQUEST | WINHTTP_CALLBACK_FLAG_HANDLES;

} // namespace

void RequestNotifications::Attach(const RequestFailures& failures) {
    auto context = reinterpret_cast<DWORD_PTR>(this);
    Platform::Win32::ThrowLastErrorIf(
        WinHttpMethods::WinHttpSetOption(Handle(), WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof context) == FALSE,
        "WinHttpSetOption", failures);
    // Taken before the callback is installed, since from then on a notification may use this
    // object through the raw context pointer.
    callbackShare_ = shared_from_this();
    if (WinHttpMethods::WinHttpSetStatusCallback(Handle(), &RequestNotifications::OnStatus, Notifications, 0) ==
        WINHTTP_INVALID_STATUS_CALLBACK) {
        // No callback, so no closing notification to give the share back.
        const Platform::Win32::ScopeGuard release([this] { callbackShare_.reset(); });
        Platform::Win32::ThrowLastErrorIf(true, "WinHttpSetStatusCallback", failures);
    }
}

void RequestNotifications::Close() noexcept {
    // The exchange hands the handle to one caller only, so the waiting thread and a callback may
    // both call Close without closing it twice.
    if (const HINTERNET handle = handle_.exchange(nullptr)) {
        Platform::Win32::HandleRelease::Bound<WinHttpMethods::WinHttpCloseHandle>(handle);
    }
}

void RequestNotifications::BeginStep() {
    const std::scoped_lock lock(mutex_);
    completion_.reset();
}

std::optional<RequestNotifications::Completion> RequestNotifications::Wait(const RequestBounds& bounds) {
    std::unique_lock lock(mutex_);
    // The predicate is tested before sleeping, so a completion that arrived between BeginStep and
    // Wait is not missed. On a stop or the deadline completion_ is still empty, and that is what
    // the caller gets.
    changed_.wait_until(lock, bounds.Stop, bounds.Deadline, [this] { return completion_.has_value(); });
    return completion_;
}

void CALLBACK RequestNotifications::OnStatus(HINTERNET handle, DWORD_PTR context, DWORD status, LPVOID information,
                                             DWORD length) {
    if (context == 0) {
        return;
    }
    auto* self = reinterpret_cast<RequestNotifications*>(context);
    switch (status) {
    case WINHTTP_CALLBACK_STATUS_SENDING_REQUEST:
        self->JudgeCertificate(handle);
        break;
    case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
    case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
        self->Complete({true, 0, 0});
        break;
    case WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE:
        // Here the byte count is behind the information pointer; for a finished read it comes in
        // length, as information then points at the buffer.
        self->Complete({true, 0, *static_cast<const DWORD*>(information)});
        break;
    case WINHTTP_CALLBACK_STATUS_READ_COMPLETE:
        self->Complete({true, 0, length});
        break;
    case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
        self->Complete({false, static_cast<const WINHTTP_ASYNC_RESULT*>(information)->dwError, 0});
        break;
    case WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING:
        self->Closing();
        break;
    default:
        break;
    }
}

// The connection is secured and nothing of the request has been sent yet.
void RequestNotifications::JudgeCertificate(HINTERNET handle) {
    if (!pinned_) {
        return;
    }
    PCCERT_CONTEXT presented = nullptr;
    DWORD size = sizeof presented;
    // A certificate that cannot be read leaves server empty and counts as a mismatch.
    if (WinHttpMethods::WinHttpQueryOption(handle, WINHTTP_OPTION_SERVER_CERT_CONTEXT, &presented, &size) == FALSE) {
        presented = nullptr;
    }
    const Platform::Win32::UniqueCertContext server(presented);
    // The four-iterator form compares lengths too, so a certificate that merely begins with the
    // pinned bytes does not match.
    const bool same = server && std::equal(pinned_->begin(), pinned_->end(), server.get()->pbCertEncoded,
                                           server.get()->pbCertEncoded + server.get()->cbCertEncoded);
    // Stored before judged_ and before the close, so a thread that sees judged_ set, or wakes
    // because of the close, already reads the final verdict.
    refused_ = !same;
    judged_ = true;
    if (!same) {
        Close();
    }
}

void RequestNotifications::Complete(const Completion& completion) {
    {
        const std::scoped_lock lock(mutex_);
        completion_ = completion;
    }
    changed_.notify_all();
}

void RequestNotifications::Closing() {
    // Declared outside the locked block: were this the last share, destroying it inside would
    // destroy the mutex while still locked.
    std::shared_ptr<RequestNotifications> last;
    {
        const std::scoped_lock lock(mutex_);
        last = std::move(callbackShare_);
        // A step that WinHTTP gave up without a word ends here too.
        if (!completion_) {
            // A completion already recorded is kept, so a real result or error is not replaced by
            // the cancellation code.
            completion_ = Completion{false, ERROR_WINHTTP_OPERATION_CANCELLED, 0};
        }
    }
    changed_.notify_all();
    // Leaving drops the callback's share, which may be the last: nothing of this object is used after it.
}

} // namespace Korvane::Pallox::Remote
