#pragma once

#include "remote/HttpTransport.h"
#include "remote/windows/AsyncRequest.h"
#include "remote/windows/ExtraRootTrust.h"
#include "remote/windows/JudgedCertificates.h"
#include "remote/windows/Redirects.h"
#include "remote/windows/RequestBounds.h"
#include "remote/windows/WinHttpHandles.h"

#include <memory>
#include <optional>

namespace Korvane::Pallox::Remote {

// IHttpTransport over WinHTTP in asynchronous mode. The body comes back raw (the project decodes it), the
// time limit bounds every step of a request, and redirects are followed here, each new server judged as
// the first. With extra roots, a server the system does not trust is refused by the TLS layer before
// anything is sent; its certificate, taken from a handshake of the transport's own, is then judged against
// the extra roots, and only a certificate that passes is let through, for a request that must meet exactly
// that certificate again. The transport remembers it: later requests to that server go out at once for that
// certificate alone, and a server that presents another one is judged afresh.
class WinHttpTransport final : public Remote::IHttpTransport {
public:
    explicit WinHttpTransport(const Remote::HttpTransportSettings& settings);

    [[nodiscard]] Remote::HttpResponse Send(const Remote::HttpRequest& request, std::stop_token stop) override;

private:
    // One request on the wire: the next hop when its answer is a redirect to follow, else the answer.
    struct HopResult {
        std::optional<RequestHop> Next;
        Remote::HttpResponse Response;
    };

    [[nodiscard]] HopResult Exchange(const RequestHop& hop, const Remote::HttpRequest& request, bool mayFollow,
                                     const RequestBounds& bounds);
    // Judges the certificate the server presents now (the request's first attempt ended with refusal, before
    // anything was sent), remembers it and sends the request for that certificate alone.
    [[nodiscard]] HopResult JudgedAttempt(HINTERNET connection, const RequestHop& hop,
                                          const Remote::HttpRequest& request, bool mayFollow, DWORD refusal,
                                          const RequestBounds& bounds);
    [[nodiscard]] HopResult Attempt(HINTERNET connection, const RequestHop& hop, const Remote::HttpRequest& request,
                                    bool mayFollow, const Remote::CertificateBytes* pinned, PinnedJudgement judgement,
                                    const RequestBounds& bounds) const;
    [[nodiscard]] UniqueInternetHandle Connect(const HttpOrigin& origin) const;

    Remote::HttpTransportSettings settings_;
    HttpOrigin origin_;
    std::unique_ptr<ExtraRootTrust> trust_;
    JudgedCertificates judged_;
    UniqueInternetHandle session_;
    UniqueInternetHandle connection_;
};

class WinHttpTransportFactory final : public Remote::IHttpTransportFactory {
public:
    [[nodiscard]] std::unique_ptr<Remote::IHttpTransport>
    Create(const Remote::HttpTransportSettings& settings) const override {
        return std::make_unique<WinHttpTransport>(settings);
    }
};

} // namespace Korvane::Pallox::Remote
