#pragma once

#include "remote/HttpTransport.h"
#include "remote/windows/Redirects.h"
#include "remote/windows/RequestBounds.h"
#include "remote/windows/RequestNotifications.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Korvane::Pallox::Remote {

// The TLS layer refused the server's certificate under the system's trust, in the handshake: nothing of the
// request was sent.
class HandshakeRefusal : public std::runtime_error {
public:
    explicit HandshakeRefusal(DWORD error) : std::runtime_error("handshake refused"), error_(error) {}
    [[nodiscard]] DWORD Error() const noexcept { return error_; }

private:
    DWORD error_;
};

// A server presented another certificate than the one remembered for it, refused in the handshake or in the
// sending-request callback: the request was stopped before it was sent, and the server is to be judged afresh.
class RememberedCertificateChanged : public std::runtime_error {
public:
    // error: the handshake's code, or 0 for a refusal in the callback.
    explicit RememberedCertificateChanged(DWORD error)
        : std::runtime_error("the server's certificate changed"), error_(error) {}
    [[nodiscard]] DWORD Error() const noexcept { return error_; }

private:
    DWORD error_;
};

// Where the pinned certificate comes from: judged for this request, or remembered from an earlier one.
enum class PinnedJudgement { Fresh, Remembered };

// One request of an asynchronous WinHTTP session, each step waited for under the request's bounds; a stop
// or the deadline closes the handle, which is how an asynchronous request is ended. WinHTTP follows no
// redirect. With a pinned certificate an unknown root gets past the TLS layer (every other fault still fails
// there) and the request is refused before it is sent unless the server presents exactly that certificate
// (when it was remembered, that refusal and one in the handshake are a RememberedCertificateChanged);
// without one the system's trust decides, and its refusal is a HandshakeRefusal.
class AsyncRequest {
public:
    AsyncRequest(HINTERNET connection, const RequestHop& hop, const Remote::CertificateBytes* pinned,
                 PinnedJudgement judgement, const RequestBounds& bounds);
    AsyncRequest(const AsyncRequest&) = delete;
    AsyncRequest& operator=(const AsyncRequest&) = delete;
    AsyncRequest(AsyncRequest&&) = delete;
    AsyncRequest& operator=(AsyncRequest&&) = delete;
    ~AsyncRequest();

    // Adds the header lines, sends the request with its content and waits for the response headers.
    void Send(const std::wstring& headerLines, std::vector<std::uint8_t> content);

    [[nodiscard]] int StatusCode() const;
    // Every value of the header, joined by ", ", each character taken as the byte of the same value.
    [[nodiscard]] std::optional<std::string> Header(DWORD query) const;
    // The body, at most limit bytes (more is refused).
    [[nodiscard]] std::vector<std::uint8_t> ReadBody(std::size_t limit);

private:
    template <typename Call> RequestNotifications::Completion Step(Call call);
    void ArmTimeouts() const;
    [[noreturn]] void Fail(DWORD error) const;
    [[noreturn]] void RefuseCertificate(DWORD error) const;

    const RequestBounds& bounds_;
    bool pinned_;
    PinnedJudgement judgement_;
    std::shared_ptr<RequestNotifications> notifications_;
};

} // namespace Korvane::Pallox::Remote
