/*
 * Judges whether a certificate may sign and builds the names shown for it. Evaluate turns standard
 * exceptions from its checks into a rejection, while the name methods let them reach the caller. A
 * null certificate throws in both cases.
 */
#include "core/certificates/CertificateFilter.h"

#include "core/base/ArgumentErrors.h"
#include "core/base/TextSafety.h"
#include "core/base/UnicodeWhiteSpace.h"

#include <exception>

namespace Korvane::Pallox::Core::Certificates {
namespace {

bool IsValidAt(const CertificateValidity& validity, CertificateTime moment) {
    return moment >= validity.NotBefore && moment <= validity.NotAfter;
}

// Without the extension any use is allowed; with it, the non-repudiation bit must be set.
bool KeyUsageAllowsNonRepudiation(const ICertificate& certificate) {
    const std::optional<std::uint8_t> usage = certificate.KeyUsageBits();
    // A missing extension is accepted before the optional is read.
    return !usage || (*usage & NonRepudiationKeyUsage) != 0;
}

Base::Text DisplayName(const ICertificate* certificate, CertificateName name) {
    if (certificate == nullptr) {
        throw Base::ArgumentNullException("certificate");
    }
    Base::Text text = certificate->SimpleName(name);
    // The blank test must see the raw name. A name of just a tab is blank here, but sanitizing
    // first would turn it into U+FFFD and the distinguished name would not be used.
    if (Base::IsOnlyWhiteSpace(text)) {
        text = certificate->DistinguishedName(name);
    }
    return Base::TextSafety::Sanitize(text);
}

} // namespace

CertificateRejection CertificateFilter::Evaluate(const ICertificate* certificate, CertificateTime now) {
    // Checked outside the try, so the error reaches the caller and is not answered as Unreadable.
    if (certificate == nullptr) {
        throw Base::ArgumentNullException("certificate");
    }
    try {
        // The order decides the answer: an expired certificate without a private key gives
        // NoPrivateKey.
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

Base::Text CertificateFilter::SubjectDisplayName(const ICertificate* certificate) {
    return DisplayName(certificate, CertificateName::Subject);
}

Base::Text CertificateFilter::IssuerDisplayName(const ICertificate* certificate) {
    return DisplayName(certificate, CertificateName::Issuer);
}

} // namespace Korvane::Pallox::Core::Certificates
