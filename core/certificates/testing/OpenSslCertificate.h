#pragma once

#include "core/certificates/ICertificate.h"
#include "core/certificates/testing/OpenSslHandles.h"

#include <atomic>
#include <memory>
#include <vector>

namespace Korvane::Pallox::Core::Certificates::Testing {

// The private key a certificate names, as a store keeps it: it can go away under the certificate.
struct KeySlot {
    KeyPtr Key;
    std::atomic<bool> Gone = false;
};

// A certificate read by OpenSSL that answers as the platform's certificate objects do: names in the
// platform's display forms, the key found through the slot it names.
class OpenSslCertificate final : public ICertificate {
public:
    OpenSslCertificate(X509Ptr certificate, std::shared_ptr<const KeySlot> key);

    // Null for bytes that are no certificate.
    [[nodiscard]] static std::unique_ptr<OpenSslCertificate> FromDer(std::span<const std::uint8_t> der,
                                                                     std::shared_ptr<const KeySlot> key = nullptr);

    [[nodiscard]] X509* Get() const noexcept { return certificate_.get(); }
    [[nodiscard]] const std::shared_ptr<const KeySlot>& Key() const noexcept { return key_; }

    [[nodiscard]] std::span<const std::uint8_t> RawData() const noexcept override { return der_; }
    [[nodiscard]] std::array<std::uint8_t, 32> Sha256Thumbprint() const override;
    [[nodiscard]] std::array<std::uint8_t, 20> Sha1Thumbprint() const override;
    [[nodiscard]] Base::Text SubjectEmailName() const override;
    [[nodiscard]] Base::Text SimpleName(CertificateName name) const override;
    [[nodiscard]] Base::Text DistinguishedName(CertificateName name) const override;
    [[nodiscard]] CertificateValidity Validity() const override;
    [[nodiscard]] std::optional<std::uint8_t> KeyUsageBits() const override;
    [[nodiscard]] bool HasAssociatedPrivateKey() const override { return key_ != nullptr; }
    [[nodiscard]] bool HasRsaPublicKey() const override;
    [[nodiscard]] std::unique_ptr<IPrivateKey> OpenRsaPrivateKey(KeyPromptWindow promptWindow) const override;

private:
    X509Ptr certificate_;
    std::vector<std::uint8_t> der_;
    std::shared_ptr<const KeySlot> key_;
};

} // namespace Korvane::Pallox::Core::Certificates::Testing
