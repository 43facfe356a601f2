#include "remote/windows/AsyncRequest.h"

#include "core/base/ArgumentErrors.h"
#include "platform/win32/ScopeGuard.h"
#include "remote/windows/WinHttpMethods.h"

#include <algorithm>
#include <array>

namespace Korvane::Pallox::Remote {

namespace {

// The codes with which WinHTTP reports a server certificate that its TLS layer refused.
bool IsHandshakeRefusal(DWORD error) noexcept {
    constexpr std::array<DWORD, 9> Codes{ERROR_WINHTTP_SECURE_FAILURE,         ERROR_WINHTTP_SECURE_CHANNEL_ERROR,
                                         ERROR_WINHTTP_SECURE_INVALID_CA,      ERROR_WINHTTP_SECURE_INVALID_CERT,
                                         ERROR_WINHTTP_SECURE_CERT_CN_INVALID, ERROR_WINHTTP_SECURE_CERT_DATE_INVALID,
                                         ERROR_WINHTTP_SECURE_CERT_REV_FAILED, ERROR_WINHTTP_SECURE_CERT_REVOKED,
                                         ERROR_WINHTTP_SECURE_CERT_WRONG_USAGE};
    return std::find(Codes.begin(), Codes.end(), error) != Codes.end();
}

std::wstring Wide(const std::string& ascii) {
    return {ascii.begin(), ascii.end()};
}

} // namespace

AsyncRequest::AsyncRequest(HINTERNET connection, const RequestHop& hop, const Remote::CertificateBytes* pinned,
                           PinnedJudgement judgement, const RequestBounds& bounds)
    : bounds_(bounds), pinned_(pinned != nullptr), judgement_(judgement) {
    // The target is escaped already; WinHTTP must send it unchanged.
    const DWORD flags =
        WINHTTP_FLAG_ESCAPE_DISABLE | WINHTTP_FLAG_ESCAPE_DISABLE_QUERY | (hop.Origin.Secure ? WINHTTP_FLAG_SECURE : 0);
    const HINTERNET request =
        WinHttpMethods::WinHttpOpenRequest(connection, Wide(hop.Method).c_str(), Wide(hop.Target).c_str(), nullptr,
                                           WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, flags);
    Platform::Win32::ThrowLastErrorIf(request == nullptr, "WinHttpOpenRequest", bounds_.Failures);
    notifications_ = std::make_shared<RequestNotifications>(
        request, pinned != nullptr ? std::optional<Remote::CertificateBytes>(*pinned) : std::nullopt);
    Platform::Win32::ScopeGuard closeOnFailure([this] { notifications_->Close(); });
    notifications_->Attach(bounds_.Failures);
    // Redirects are the transport's: each new server is judged before anything is sent to it.
    DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
    Platform::Win32::ThrowLastErrorIf(
        WinHttpMethods::WinHttpSetOption(request, WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof policy) == FALSE,
        "WinHttpSetOption", bounds_.Failures);
    if (pinned_) {
        // Only once the callback that judges the certificate is in place.
        DWORD security = 0;
        DWORD size = sizeof security;
        Platform::Win32::ThrowLastErrorIf(
            WinHttpMethods::WinHttpQueryOption(request, WINHTTP_OPTION_SECURITY_FLAGS, &security, &size) == FALSE,
            "WinHttpQueryOption", bounds_.Failures);
        security |= SECURITY_FLAG_IGNORE_UNKNOWN_CA;
        Platform::Win32::ThrowLastErrorIf(WinHttpMethods::WinHttpSetOption(request, WINHTTP_OPTION_SECURITY_FLAGS,
                                                                           &security, sizeof security) == FALSE,
                                          "WinHttpSetOption", bounds_.Failures);
    }
    closeOnFailure.Dismiss();
}

template <typename Call> RequestNotifications::Completion AsyncRequest::Step(Call call) {
    if (bounds_.Stop.stop_requested()) {
        throw Core::Base::OperationCanceledException();
    }
    ArmTimeouts();
    notifications_->BeginStep();
    if (!call()) {
        Fail(GetLastError());
    }
    const std::optional<RequestNotifications::Completion> completion = notifications_->Wait(bounds_);
    if (!completion) {
        notifications_->Close();
        if (bounds_.Stop.stop_requested()) {
            throw Core::Base::OperationCanceledException();
        }
        bounds_.Failures.TimedOut();
    }
    // A refused certificate fails the request even where the platform carried on after the close.
    if (notifications_->CertificateRefused()) {
        RefuseCertificate(completion->Error);
    }
    if (!completion->Succeeded) {
        Fail(completion->Error);
    }
    return *completion;
}

AsyncRequest::~AsyncRequest() {
    notifications_->Close();
}

void AsyncRequest::Send(const std::wstring& headerLines, std::vector<std::uint8_t> content) {
    const HINTERNET request = notifications_->Handle();
    // A fresh request has none of these headers: adding them needs no replacing.
    Platform::Win32::ThrowLastErrorIf(WinHttpMethods::WinHttpAddRequestHeaders(request, headerLines.c_str(),
                                                                               static_cast<DWORD>(headerLines.size()),
                                                                               WINHTTP_ADDREQ_FLAG_ADD) == FALSE,
                                      "WinHttpAddRequestHeaders", bounds_.Failures);
    std::vector<std::uint8_t>& body = notifications_->RequestBody();
    body = std::move(content);
    const auto size = static_cast<DWORD>(body.size());
    auto context = reinterpret_cast<DWORD_PTR>(notifications_.get());
    (void)Step([&] {
        return WinHttpMethods::WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                                                  body.empty() ? nullptr : body.data(), size, size, context) != FALSE;
    });
    if (pinned_ && !notifications_->CertificateJudged()) {
        RefuseCertificate(0);
    }
    (void)Step([&] { return WinHttpMethods::WinHttpReceiveResponse(request, nullptr) != FALSE; });
}

int AsyncRequest::StatusCode() const {
    DWORD status = 0;
    DWORD size = sizeof status;
    Platform::Win32::ThrowLastErrorIf(
        WinHttpMethods::WinHttpQueryHeaders(
            notifications_->Handle(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
            WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX) == FALSE,
        "WinHttpQueryHeaders", bounds_.Failures);
    return static_cast<int>(status);
}

std::optional<std::string> AsyncRequest::Header(DWORD query) const {
    std::optional<std::string> joined;
    for (DWORD index = 0;;) {
        const DWORD asked = index;
        DWORD size = 0;
        WinHttpMethods::WinHttpQueryHeaders(notifications_->Handle(), query, WINHTTP_HEADER_NAME_BY_INDEX, nullptr,
                                            &size, &index);
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
            return joined;
        }
        std::wstring value(size / sizeof(wchar_t), L'\0');
        index = asked;
        Platform::Win32::ThrowLastErrorIf(WinHttpMethods::WinHttpQueryHeaders(notifications_->Handle(), query,
                                                                              WINHTTP_HEADER_NAME_BY_INDEX,
                                                                              value.data(), &size, &index) == FALSE,
                                          "WinHttpQueryHeaders", bounds_.Failures);
        value.resize(size / sizeof(wchar_t));
        joined = joined ? *joined + ", " : std::string();
        for (const wchar_t c : value) {
            *joined += static_cast<char>(c);
        }
    }
}

std::vector<std::uint8_t> AsyncRequest::ReadBody(std::size_t limit) {
    const HINTERNET request = notifications_->Handle();
    std::vector<std::uint8_t>& body = notifications_->ResponseBody();
    while (true) {
        // In asynchronous mode the counts come with the notifications, never through the calls' arguments.
        const DWORD available =
            Step([&] { return WinHttpMethods::WinHttpQueryDataAvailable(request, nullptr) != FALSE; }).Bytes;
        if (available == 0) {
            return std::move(body);
        }
        if (available > limit - body.size()) {
            bounds_.Failures.TooLarge(limit);
        }
        const std::size_t offset = body.size();
        body.resize(offset + available);
        const DWORD read =
            Step([&] {
                return WinHttpMethods::WinHttpReadData(request, body.data() + offset, available, nullptr) != FALSE;
            }).Bytes;
        body.resize(offset + read);
    }
}

// WinHTTP's own limits get what is left until the deadline, so that none of their defaults ends a step first.
void AsyncRequest::ArmTimeouts() const {
    const DWORD left = bounds_.MillisecondsLeft();
    if (left == 0) {
        bounds_.Failures.TimedOut();
    }
    const HINTERNET request = notifications_->Handle();
    const int milliseconds = static_cast<int>(std::min<DWORD>(left, INT32_MAX));
    Platform::Win32::ThrowLastErrorIf(
        WinHttpMethods::WinHttpSetTimeouts(request, milliseconds, milliseconds, milliseconds, milliseconds) == FALSE,
        "WinHttpSetTimeouts", bounds_.Failures);
    DWORD responseTimeout = left;
    Platform::Win32::ThrowLastErrorIf(WinHttpMethods::WinHttpSetOption(request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT,
                                                                       &responseTimeout,
                                                                       sizeof responseTimeout) == FALSE,
                                      "WinHttpSetOption", bounds_.Failures);
}

void AsyncRequest::Fail(DWORD error) const {
    if (bounds_.Stop.stop_requested()) {
        throw Core::Base::OperationCanceledException();
    }
    if (bounds_.MillisecondsLeft() == 0) {
        bounds_.Failures.TimedOut(error);
    }
    if (IsHandshakeRefusal(error)) {
        if (!pinned_) {
            throw HandshakeRefusal(error);
        }
        if (judgement_ == PinnedJudgement::Remembered) {
            throw RememberedCertificateChanged(error);
        }
    }
    bounds_.Failures.Failed(error);
}

void AsyncRequest::RefuseCertificate(DWORD error) const {
    if (judgement_ == PinnedJudgement::Remembered) {
        throw RememberedCertificateChanged(error);
    }
    bounds_.Failures.CertificateRefused(error);
}

} // namespace Korvane::Pallox::Remote
