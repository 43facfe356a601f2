#include "core/certificates/CertificateFilter.h"

#include "core/protocol/ArgumentErrors.h"
#include "core/protocol/TextSafety.h"
#include "core/protocol/UnicodeWhiteSpace.h"

#include <exception>

namespace Korvane::Pallox::Core::Certificates {
namespace {

bool IsValidAt(const CertificateValidity& validity, CertificateTime moment) {
    return moment >= validity.NotBefore && moment <= validity.NotAfter;
}

// Without the extension any use is allowed; with it, the non-repudiation bit must be set.
bool KeyUsageAllowsNonRepudiation(const ICertificate& certificate) {
    const std::optional<std::uint8_t> usage = certificate.KeyUsageBits();
    return !usage || (*usage & NonRepudiationKeyUsage) != 0;
}

Protocol::Text DisplayName(const ICertificate* certificate, CertificateName name) {
    if (certificate == nullptr) {
        throw Protocol::ArgumentNullException("certificate");
    }
    Protocol::Text text = certificate->SimpleName(name);
    if (Protocol::IsOnlyWhiteSpace(text)) {
        text = certificate->DistinguishedName(name);
    }
    return Protocol::TextSafety::Sanitize(text);
}

} // namespace

CertificateRejection CertificateFilter::Evaluate(const ICertificate* certificate, CertificateTime now) {
    if (certificate == nullptr) {
        throw Protocol::ArgumentNullException("certificate");
    }
    try {
        if (!certificate->HasAssociatedPrivateKey()) {
            return CertificateRejection::NoPrivateKey;
        }
        if (!certificate->HasRsaPublicKey()) {
            return CertificateRejection::NotRsa;
        }
        if (!IsValidAt(certificate->Validity(), now)) {
            return CertificateRejection::NotValidNow;
        }
        if (!KeyUsageAllowsNonRepudiation(*certificate)) {
            return CertificateRejection::KeyUsageWithoutNonRepudiation;
        }
        return CertificateRejection::None;
    } catch (const std::exception&) {
        return CertificateRejection::Unreadable;
    }
}

Protocol::Text CertificateFilter::SubjectDisplayName(const ICertificate* certificate) {
    return DisplayName(certificate, CertificateName::Subject);
}

Protocol::Text CertificateFilter::IssuerDisplayName(const ICertificate* certificate) {
    return DisplayName(certificate, CertificateName::Issuer);
}

} // namespace Korvane::Pallox::Core::Certificates
