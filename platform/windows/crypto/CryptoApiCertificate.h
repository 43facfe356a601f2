#pragma once

#include "core/certificates/ICertificate.h"
#include "platform/win32/UniqueHandles.h"

#include <cstdint>
#include <memory>
#include <span>

namespace Korvane::Pallox::Platform::Windows {

// A certificate held in a CryptoAPI certificate context, its key (if any) found through the context's
// key-association properties.
class CryptoApiCertificate final : public Core::Certificates::ICertificate {
public:
    // Whether a key associated with the context counts: after a PKCS#12 import only a key that belongs to
    // the certificate's public key does, since the platform may attach the file's key to every certificate.
    enum class KeyAssociation { AsRecorded, Mismatched };

    explicit CryptoApiCertificate(Win32::UniqueCertContext context,
                                  KeyAssociation association = KeyAssociation::AsRecorded) noexcept
        : context_(std::move(context)), association_(association) {}

    // Adds a reference of its own to a context someone else keeps owning.
    [[nodiscard]] static std::unique_ptr<CryptoApiCertificate> Duplicate(PCCERT_CONTEXT context);
    // Decodes DER bytes into a context of its own; null for an unreadable encoding.
    [[nodiscard]] static std::unique_ptr<CryptoApiCertificate> FromDer(std::span<const std::uint8_t> der);

    [[nodiscard]] PCCERT_CONTEXT Context() const noexcept { return context_.get(); }

    [[nodiscard]] std::span<const std::uint8_t> RawData() const noexcept override;
    [[nodiscard]] std::array<std::uint8_t, 32> Sha256Thumbprint() const override;
    [[nodiscard]] std::array<std::uint8_t, 20> Sha1Thumbprint() const override;
    [[nodiscard]] Core::Base::Text SubjectEmailName() const override;
    [[nodiscard]] Core::Base::Text SimpleName(Core::Certificates::CertificateName name) const override;
    [[nodiscard]] Core::Base::Text DistinguishedName(Core::Certificates::CertificateName name) const override;
    [[nodiscard]] Core::Certificates::CertificateValidity Validity() const override;
    [[nodiscard]] std::optional<std::uint8_t> KeyUsageBits() const override;
    [[nodiscard]] bool HasAssociatedPrivateKey() const override;
    [[nodiscard]] bool HasRsaPublicKey() const override;
    [[nodiscard]] std::unique_ptr<Core::Certificates::IPrivateKey>
    OpenRsaPrivateKey(Core::Certificates::KeyPromptWindow promptWindow) const override;

private:
    Win32::UniqueCertContext context_;
    KeyAssociation association_;
};

} // namespace Korvane::Pallox::Platform::Windows
