#pragma once

#include "core/base/Text.h"
#include "core/certificates/CertificateRejection.h"
#include "core/certificates/CertificateTime.h"
#include "core/certificates/ICertificate.h"

namespace Korvane::Pallox::Core::Certificates {

// Decides whether a certificate may sign, and names its subject and issuer for the user.
class CertificateFilter {
public:
    // The first failing check decides: private key, RSA, validity at now (bounds inclusive), key usage.
    // Any failure while checking answers Unreadable. A null certificate is an argument error. The system
    // clock's now converts into the certificate's time, cut to its tick.
    [[nodiscard]] static CertificateRejection Evaluate(const ICertificate* certificate, CertificateTime now);
    // The simple display name, or the distinguished name when that is blank (Unicode white space only);
    // unsafe characters replaced.
    [[nodiscard]] static Base::Text SubjectDisplayName(const ICertificate* certificate);
    [[nodiscard]] static Base::Text IssuerDisplayName(const ICertificate* certificate);
};

} // namespace Korvane::Pallox::Core::Certificates
