#include "platform/windows/http/WinHttpRequest.h"

#include "platform/windows/UniqueHandles.h"

#include <algorithm>

namespace Korvane::Pallox::Platform::Windows::Http {

WinHttpRequest::WinHttpRequest(HINTERNET request, const ExtraRootTrust* trust, std::wstring host,
                               std::chrono::steady_clock::time_point deadline)
    : raw_(request), trust_(trust), host_(std::move(host)), deadline_(deadline), handle_(request) {
    if (trust_ == nullptr) {
        return;
    }
    // Unknown roots get past the TLS layer so that the callback can judge them; every other fault
    // (name, dates) still fails there.
    DWORD flags = 0;
    DWORD size = sizeof flags;
    WinHttpQueryOption(raw_, WINHTTP_OPTION_SECURITY_FLAGS, &flags, &size);
    flags |= SECURITY_FLAG_IGNORE_UNKNOWN_CA;
    WinHttpSetOption(raw_, WINHTTP_OPTION_SECURITY_FLAGS, &flags, sizeof flags);
    DWORD_PTR context = reinterpret_cast<DWORD_PTR>(this);
    WinHttpSetOption(raw_, WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof context);
    WinHttpSetStatusCallback(raw_, &WinHttpRequest::OnStatus, WINHTTP_CALLBACK_FLAG_SEND_REQUEST, 0);
}

void WinHttpRequest::Close() noexcept {
    const std::scoped_lock lock(mutex_);
    handle_.reset();
}

bool WinHttpRequest::ArmTimeouts() const noexcept {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
        return false;
    }
    const int milliseconds = static_cast<int>(std::min<std::chrono::milliseconds::rep>(left.count(), INT32_MAX));
    // WinHttpSetTimeouts alone does not bound the wait for the response headers everywhere; the
    // receive-response limit does.
    WinHttpSetTimeouts(raw_, milliseconds, milliseconds, milliseconds, milliseconds);
    DWORD responseTimeout = static_cast<DWORD>(milliseconds);
    WinHttpSetOption(raw_, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &responseTimeout, sizeof responseTimeout);
    return true;
}

void CALLBACK WinHttpRequest::OnStatus(HINTERNET /*handle*/, DWORD_PTR context, DWORD status, LPVOID /*information*/,
                                       DWORD /*length*/) {
    if (status == WINHTTP_CALLBACK_STATUS_SENDING_REQUEST && context != 0) {
        reinterpret_cast<WinHttpRequest*>(context)->CheckServerCertificate();
    }
}

void WinHttpRequest::CheckServerCertificate() {
    PCCERT_CONTEXT presented = nullptr;
    DWORD size = sizeof presented;
    if (WinHttpQueryOption(raw_, WINHTTP_OPTION_SERVER_CERT_CONTEXT, &presented, &size) == FALSE) {
        presented = nullptr;
    }
    const UniqueCertContext server(presented);
    bool accepted = false;
    try {
        accepted = trust_->Accepts(server.get(), host_);
    } catch (...) {
        // Nothing may leave a WinHTTP callback; a check that could not finish refuses.
    }
    if (!accepted) {
        certificateRefused_ = true;
        // Closing the handle here is how a client stops the request before it leaves.
        Close();
    }
}

} // namespace Korvane::Pallox::Platform::Windows::Http
