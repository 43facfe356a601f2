/*
 * Hashes the encoded certificate with the platform's SHA-256 and writes the digest as hexadecimal
 * text, throwing when hashing fails.
 */
#include "core/certificates/CertificateThumbprint.h"

#include "core/certificates/CertificateIdText.h"

#include <array>
#include <bcrypt.h>
#include <stdexcept>

namespace Korvane::Pallox::Core::Certificates {

Protocol::Text Sha256Thumbprint(const Certificate& certificate) {
    std::array<std::uint8_t, 32> digest{};
    // Passed in as the room available and changed to the bytes written, hence the comparison after
    // the call.
    DWORD size = digest.size();
    const auto der = certificate.RawData();
    if (CryptHashCertificate2(BCRYPT_SHA256_ALGORITHM, 0, nullptr, der.data(), static_cast<DWORD>(der.size()),
                              digest.data(), &size) == FALSE ||
        size != digest.size()) {
        throw std::runtime_error("the certificate cannot be hashed");
    }
    return UpperHex(digest);
}

} // namespace Korvane::Pallox::Core::Certificates
