#pragma once

#include "remote/HttpTransport.h"
#include "remote/windows/Redirects.h"

#include <utility>
#include <vector>

namespace Korvane::Pallox::Remote {

// The certificate each server (scheme, host and port) was last judged to present, so that later requests
// to it go out under that exact certificate without judging it again.
class JudgedCertificates {
public:
    // The certificate judged for the server, or null.
    [[nodiscard]] const Remote::CertificateBytes* Find(const HttpOrigin& origin) const;
    void Remember(const HttpOrigin& origin, Remote::CertificateBytes certificate);
    void Forget(const HttpOrigin& origin);

private:
    // A transport meets a handful of servers at most.
    std::vector<std::pair<HttpOrigin, Remote::CertificateBytes>> judged_;
};

} // namespace Korvane::Pallox::Remote
