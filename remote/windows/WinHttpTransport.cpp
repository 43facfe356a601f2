#include "remote/windows/WinHttpTransport.h"

#include "core/base/LossyUtf8.h"
#include "platform/win32/WideText.h"
#include "remote/windows/ServerCertificateProbe.h"
#include "remote/windows/WinHttpFailure.h"
#include "remote/windows/WinHttpMethods.h"

#include <charconv>
#include <chrono>

namespace Korvane::Pallox::Remote {

namespace {

std::wstring Wide(const std::string& ascii) {
    return {ascii.begin(), ascii.end()};
}

bool IsContentType(const std::string& name) {
    return _stricmp(name.c_str(), "Content-Type") == 0;
}

// Header bytes go out as they are: each byte becomes the character of the same value. A request that a
// redirect turned into a GET has no content to describe.
std::wstring HeaderLines(const std::vector<Remote::HttpHeader>& headers, bool withBody) {
    std::wstring lines;
    for (const auto& [name, value] : headers) {
        if (withBody || !IsContentType(name)) {
            lines += Wide(name) + L": " + Wide(value) + L"\r\n";
        }
    }
    return lines;
}

std::optional<std::uint64_t> DecimalNumber(const std::string& text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// The body length the server declared, when the body is framed by it: not chunked, and a status and method
// that come with a body.
std::optional<std::uint64_t> DeclaredLength(const AsyncRequest& exchange, int status, const std::string& method) {
    if (method == "HEAD" || status < 200 || status == 204 || status == 304 ||
        exchange.Header(WINHTTP_QUERY_TRANSFER_ENCODING)) {
        return std::nullopt;
    }
    const std::optional<std::string> length = exchange.Header(WINHTTP_QUERY_CONTENT_LENGTH);
    return length ? DecimalNumber(*length) : std::nullopt;
}

} // namespace

WinHttpTransport::WinHttpTransport(const Remote::HttpTransportSettings& settings)
    : settings_(settings), origin_{settings.Address.Secure, settings.Address.Host, settings.Address.Port} {
    // Decoded whatever the scheme: a redirect may lead to https, and a file that does not decode is an error.
    if (settings_.ExtraRoots) {
        trust_ = std::make_unique<ExtraRootTrust>(*settings_.ExtraRoots);
    }
    // The User-Agent travels with the other headers of each request.
    session_.reset(WinHttpMethods::WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                                               WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC));
    Platform::Win32::ThrowLastErrorIf(!session_, "WinHttpOpen",
                                      WinHttpFailure{"não foi possível abrir uma sessão HTTP"});
    connection_ = Connect(origin_);
}

UniqueInternetHandle WinHttpTransport::Connect(const HttpOrigin& origin) const {
    UniqueInternetHandle connection(
        WinHttpMethods::WinHttpConnect(session_.get(), Platform::Win32::AsWide(origin.Host), origin.Port, 0));
    Platform::Win32::ThrowLastErrorIf(
        !connection, "WinHttpConnect",
        WinHttpFailure{"não foi possível preparar a ligação a " + Core::Base::Utf8FromUtf16(origin.Host)});
    return connection;
}

Remote::HttpResponse WinHttpTransport::Send(const Remote::HttpRequest& request, std::stop_token stop) {
    const RequestBounds bounds{std::chrono::steady_clock::now() + settings_.RequestTimeout, std::move(stop),
                               RequestFailures(request.Description, settings_.RequestTimeout)};
    RequestHop hop{origin_, request.Method, request.Target, true};
    for (int redirects = 0;; ++redirects) {
        HopResult result = Exchange(hop, request, redirects < MaxRedirects, bounds);
        if (!result.Next) {
            return std::move(result.Response);
        }
        hop = std::move(*result.Next);
    }
}

WinHttpTransport::HopResult WinHttpTransport::Exchange(const RequestHop& hop, const Remote::HttpRequest& request,
                                                       bool mayFollow, const RequestBounds& bounds) {
    const UniqueInternetHandle otherServer = hop.Origin == origin_ ? UniqueInternetHandle() : Connect(hop.Origin);
    const HINTERNET connection = otherServer ? otherServer.get() : connection_.get();
    if (const Remote::CertificateBytes* remembered = judged_.Find(hop.Origin)) {
        try {
            return Attempt(connection, hop, request, mayFollow, remembered, PinnedJudgement::Remembered, bounds);
        } catch (const RememberedCertificateChanged& changed) {
            // Nothing was sent: the server is judged afresh.
            return JudgedAttempt(connection, hop, request, mayFollow, changed.Error(), bounds);
        }
    }
    try {
        return Attempt(connection, hop, request, mayFollow, nullptr, PinnedJudgement::Fresh, bounds);
    } catch (const HandshakeRefusal& refusal) {
        if (!trust_) {
            bounds.Failures.Failed(refusal.Error());
        }
        // Nothing was sent: the certificate is judged now, for the host this request goes to.
        return JudgedAttempt(connection, hop, request, mayFollow, refusal.Error(), bounds);
    }
}

WinHttpTransport::HopResult WinHttpTransport::JudgedAttempt(HINTERNET connection, const RequestHop& hop,
                                                            const Remote::HttpRequest& request, bool mayFollow,
                                                            DWORD refusal, const RequestBounds& bounds) {
    judged_.Forget(hop.Origin);
    const Platform::Win32::UniqueCertContext presented = PresentedServerCertificate(hop.Origin, bounds);
    const std::wstring host(hop.Origin.Host.begin(), hop.Origin.Host.end());
    if (!trust_->Accepts(presented.get(), host)) {
        bounds.Failures.CertificateRefused(refusal);
    }
    const CERT_CONTEXT& accepted = *presented.get();
    judged_.Remember(hop.Origin,
                     Remote::CertificateBytes(accepted.pbCertEncoded, accepted.pbCertEncoded + accepted.cbCertEncoded));
    return Attempt(connection, hop, request, mayFollow, judged_.Find(hop.Origin), PinnedJudgement::Fresh, bounds);
}

WinHttpTransport::HopResult WinHttpTransport::Attempt(HINTERNET connection, const RequestHop& hop,
                                                      const Remote::HttpRequest& request, bool mayFollow,
                                                      const Remote::CertificateBytes* pinned, PinnedJudgement judgement,
                                                      const RequestBounds& bounds) const {
    AsyncRequest exchange(connection, hop, pinned, judgement, bounds);
    std::vector<std::uint8_t> content = hop.WithBody && request.Body ? *request.Body : std::vector<std::uint8_t>();
    exchange.Send(HeaderLines(request.Headers, hop.WithBody), std::move(content));
    const int status = exchange.StatusCode();
    if (mayFollow) {
        const std::optional<std::string> location = exchange.Header(WINHTTP_QUERY_LOCATION);
        std::optional<RequestHop> next = FollowRedirect(
            hop, status, location ? std::optional(Core::Base::DecodeUtf8Lossy(*location)) : std::nullopt);
        if (next) {
            return {std::move(next), {}};
        }
    }
    Remote::HttpResponse response;
    response.StatusCode = status;
    response.ContentEncoding = exchange.Header(WINHTTP_QUERY_CONTENT_ENCODING).value_or(std::string());
    response.Body = exchange.ReadBody(settings_.MaxResponseBytes);
    // WinHTTP ends a body quietly where the connection closed; the declared length tells a cut one.
    const std::optional<std::uint64_t> declared = DeclaredLength(exchange, status, hop.Method);
    if (declared && response.Body.size() < *declared) {
        bounds.Failures.Truncated(response.Body.size(), *declared);
    }
    return {std::nullopt, std::move(response)};
}

} // namespace Korvane::Pallox::Remote
