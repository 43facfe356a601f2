#pragma once

#include "core/base/Text.h"
#include "core/certificates/CertificateTime.h"
#include "core/certificates/IPrivateKey.h"
#include "core/certificates/KeyPromptWindow.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace Korvane::Pallox::Core::Certificates {

// Which name of a certificate: its subject's or its issuer's.
enum class CertificateName : std::int32_t { Subject = 0, Issuer = 1 };

// The validity period, both bounds in UTC.
struct CertificateValidity {
    CertificateTime NotBefore;
    CertificateTime NotAfter;
};

// The nonRepudiation (contentCommitment) bit in the first byte of the key-usage bit string.
inline constexpr std::uint8_t NonRepudiationKeyUsage = 0x40;

// One X.509 certificate as the platform reads it, with what the core asks of it. Reading it never opens
// its key, except OpenRsaPrivateKey. Owned by whoever holds it; destroying it releases the platform's
// object.
class ICertificate {
public:
    ICertificate() = default;
    ICertificate(const ICertificate&) = delete;
    ICertificate& operator=(const ICertificate&) = delete;
    ICertificate(ICertificate&&) = delete;
    ICertificate& operator=(ICertificate&&) = delete;
    virtual ~ICertificate() = default;

    // The DER encoding, valid as long as the certificate.
    [[nodiscard]] virtual std::span<const std::uint8_t> RawData() const noexcept = 0;
    // The SHA-256 digest of the DER encoding.
    [[nodiscard]] virtual std::array<std::uint8_t, 32> Sha256Thumbprint() const = 0;
    // The SHA-1 digest of the DER encoding: the thumbprint by which people name a certificate of their store.
    [[nodiscard]] virtual std::array<std::uint8_t, 20> Sha1Thumbprint() const = 0;
    // The platform's simple display form of the name (which attribute that is, is the platform's choice);
    // may be empty.
    [[nodiscard]] virtual Base::Text SimpleName(CertificateName name) const = 0;
    // The whole distinguished name, its relative names in reverse of their encoded order: "CN=..., O=...".
    [[nodiscard]] virtual Base::Text DistinguishedName(CertificateName name) const = 0;
    // The subject's e-mail name: the first RFC 822 name of the subject alternative names, else the e-mail
    // attribute of the subject name; empty when there is neither.
    [[nodiscard]] virtual Base::Text SubjectEmailName() const = 0;
    [[nodiscard]] virtual CertificateValidity Validity() const = 0;
    // The first byte of the key-usage bit string (0 for an empty string); none without the extension.
    // Throws when the extension does not decode.
    [[nodiscard]] virtual std::optional<std::uint8_t> KeyUsageBits() const = 0;
    // Whether a private key is associated with the certificate; the key is not opened.
    [[nodiscard]] virtual bool HasAssociatedPrivateKey() const = 0;
    // Whether the subject public key is an RSA key (rsaEncryption) that the platform can use.
    [[nodiscard]] virtual bool HasRsaPublicKey() const = 0;
    // The associated RSA private key; null when there is none or it is not RSA. A failure while opening an
    // existing key throws CryptographicException; the key's provider may ask for a PIN meanwhile, as a
    // prompt of promptWindow.
    [[nodiscard]] virtual std::unique_ptr<IPrivateKey> OpenRsaPrivateKey(KeyPromptWindow promptWindow) const = 0;
};

} // namespace Korvane::Pallox::Core::Certificates
