#pragma once

#include "platform/windows/http/ExtraRootTrust.h"
#include "platform/windows/http/WinHttpHandles.h"
#include "remote/HttpTransport.h"

#include <memory>
#include <string>

namespace Korvane::Pallox::Platform::Windows::Http {

// IHttpTransport over WinHTTP in synchronous mode. The body comes back raw (the project decodes it),
// the time limit bounds every step of a request, and with extra roots the server certificate is
// checked when the connection is secured, before the request is sent, and the request is aborted there
// when the check fails.
class WinHttpTransport final : public Remote::IHttpTransport {
public:
    explicit WinHttpTransport(const Remote::HttpTransportSettings& settings);

    [[nodiscard]] Remote::HttpResponse Send(const Remote::HttpRequest& request, std::stop_token stop) override;

private:
    Remote::HttpTransportSettings settings_;
    std::wstring host_;
    std::unique_ptr<ExtraRootTrust> trust_;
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

} // namespace Korvane::Pallox::Platform::Windows::Http
