#pragma once

#include "core/certificates/ICertificateSource.h"

namespace Korvane::Pallox::Core::Certificates {

// The current user's personal ("MY") store, opened read-only and never created; no store, no certificates.
class X509StoreCertificateSource final : public ICertificateSource {
public:
    [[nodiscard]] std::vector<Certificate> GetCertificates() override;
};

} // namespace Korvane::Pallox::Core::Certificates
