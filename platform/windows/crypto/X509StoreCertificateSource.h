#pragma once

#include "core/certificates/ICertificateSource.h"

namespace Korvane::Pallox::Platform::Windows {

// The current user's personal ("MY") store, opened read-only and never created; no store, no certificates.
class X509StoreCertificateSource final : public Core::Certificates::ICertificateSource {
public:
    [[nodiscard]] std::vector<std::unique_ptr<Core::Certificates::ICertificate>> GetCertificates() override;
};

} // namespace Korvane::Pallox::Platform::Windows
