/*
 * Loads DER fixtures into owned CryptoAPI contexts for tests and can attach key information to
 * them. A fixture that does not decode stops the test with its name instead of passing on an empty
 * owner.
 */
#pragma once

#include "core/certificates/Certificate.h"
#include "tests/support/FixtureFiles.h"

#include <stdexcept>
#include <string>

namespace Korvane::Pallox::Core::Certificates::Testing {

inline Certificate FixtureCertificate(const std::string& name) {
    const auto der = Tests::ReadFixture(name + ".der");
    Certificate certificate = Certificate::FromDer(der);
    if (!certificate) {
        throw std::runtime_error("unreadable fixture " + name);
    }
    return certificate;
}

// Names a key container without creating it: only the association is looked at by the code under test.
inline void AssociateKey(const Certificate& certificate) {
    CRYPT_KEY_PROV_INFO info{};
    // The structure's string members are not const, hence the casts from literals.
    info.pwszContainerName = const_cast<wchar_t*>(L"korvane-test-never-opened");
    info.pwszProvName = const_cast<wchar_t*>(MS_ENH_RSA_AES_PROV_W);
    info.dwProvType = PROV_RSA_AES;
    info.dwKeySpec = AT_KEYEXCHANGE;
    // The property belongs to this context, so it must be set on the very one the test goes on to
    // use.
    if (CertSetCertificateContextProperty(certificate.Get(), CERT_KEY_PROV_INFO_PROP_ID, 0, &info) == FALSE) {
        throw std::runtime_error("the key association cannot be set");
    }
}

inline Certificate FixtureCertificateWithKey(const std::string& name) {
    Certificate certificate = FixtureCertificate(name);
    AssociateKey(certificate);
    // Returning hands over the same context pointer, and the association goes with it.
    return certificate;
}

} // namespace Korvane::Pallox::Core::Certificates::Testing
