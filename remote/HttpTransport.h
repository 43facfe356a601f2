#pragma once

#include "remote/BaseAddress.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

namespace Korvane::Pallox::Remote {

using HttpHeader = std::pair<std::string, std::string>;
// One DER-encoded X.509 certificate.
using CertificateBytes = std::vector<std::uint8_t>;

// One request as it goes on the wire. Everything is already encoded: the transport adds only what the
// connection itself needs (host, length, connection handling).
struct HttpRequest {
    std::string Method;
    // Origin form: the path and, when there is one, "?" and the query.
    std::string Target;
    // In the order they are to be sent.
    std::vector<HttpHeader> Headers;
    // None for a request without content.
    std::optional<std::vector<std::uint8_t>> Body;
    // The method and the path without the query, for error messages: the query may carry a secret.
    std::string Description;
};

// The answer as received: the body is not decoded.
struct HttpResponse {
    int StatusCode = 0;
    // Every Content-Encoding value, joined by ", "; empty when there is none.
    std::string ContentEncoding;
    std::vector<std::uint8_t> Body;
};

// One HTTP connection setting, fixed for the transport's life.
struct HttpTransportSettings {
    BaseAddress Address;
    // Present: the server certificate must chain to the system's roots or, failing only that, to one of
    // these; the check happens before any byte of a request is sent. None: the system's trust alone.
    std::optional<std::vector<CertificateBytes>> ExtraRoots;
    // Bounds each whole request, the wait for the response headers and the body included.
    std::chrono::milliseconds RequestTimeout{60'000};
    // Bodies larger than this are refused.
    std::size_t MaxResponseBytes = 0;
};

// Sends requests to one base address. Send blocks until the whole response is read, following redirects
// (each server they lead to is checked like the first); it raises HttpRequestException for a transport or
// TLS failure, a refused server certificate, a body shorter than declared and the time limit, and
// OperationCanceledException when stop is requested. One request at a time.
class IHttpTransport {
public:
    IHttpTransport() = default;
    IHttpTransport(const IHttpTransport&) = delete;
    IHttpTransport& operator=(const IHttpTransport&) = delete;
    IHttpTransport(IHttpTransport&&) = delete;
    IHttpTransport& operator=(IHttpTransport&&) = delete;
    virtual ~IHttpTransport() = default;

    [[nodiscard]] virtual HttpResponse Send(const HttpRequest& request, std::stop_token stop) = 0;
};

// Makes the platform's transport. Create decodes the extra roots and raises for one that does not
// decode (Core::Certificates::CryptographicException).
class IHttpTransportFactory {
public:
    IHttpTransportFactory() = default;
    IHttpTransportFactory(const IHttpTransportFactory&) = delete;
    IHttpTransportFactory& operator=(const IHttpTransportFactory&) = delete;
    IHttpTransportFactory(IHttpTransportFactory&&) = delete;
    IHttpTransportFactory& operator=(IHttpTransportFactory&&) = delete;
    virtual ~IHttpTransportFactory() = default;

    [[nodiscard]] virtual std::unique_ptr<IHttpTransport> Create(const HttpTransportSettings& settings) const = 0;
};

} // namespace Korvane::Pallox::Remote
