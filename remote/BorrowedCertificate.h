#pragma once

#include "core/certificates/ICertificate.h"

namespace Korvane::Pallox::Remote {

// A certificate owned elsewhere, lent to whoever takes certificates by ownership (a session entry) for
// less time than its owner keeps it.
class BorrowedCertificate final : public Core::Certificates::ICertificate {
public:
    // Pass only an object that outlives this one: a temporary would bind too, and the reference
    // would dangle.
    explicit BorrowedCertificate(const ICertificate& owned) noexcept : owned_(owned) {}

    [[nodiscard]] std::span<const std::uint8_t> RawData() const noexcept override { return owned_.RawData(); }
    [[nodiscard]] std::array<std::uint8_t, 32> Sha256Thumbprint() const override { return owned_.Sha256Thumbprint(); }
    [[nodiscard]] std::array<std::uint8_t, 20> Sha1Thumbprint() const override { return owned_.Sha1Thumbprint(); }
    [[nodiscard]] Core::Base::Text SimpleName(Core::Certificates::CertificateName name) const override {
        return owned_.SimpleName(name);
    }
    [[nodiscard]] Core::Base::Text DistinguishedName(Core::Certificates::CertificateName name) const override {
        return owned_.DistinguishedName(name);
    }
    [[nodiscard]] Core::Base::Text SubjectEmailName() const override { return owned_.SubjectEmailName(); }
    [[nodiscard]] Core::Certificates::CertificateValidity Validity() const override { return owned_.Validity(); }
    [[nodiscard]] std::optional<std::uint8_t> KeyUsageBits() const override { return owned_.KeyUsageBits(); }
    [[nodiscard]] bool HasAssociatedPrivateKey() const override { return owned_.HasAssociatedPrivateKey(); }
    [[nodiscard]] bool HasRsaPublicKey() const override { return owned_.HasRsaPublicKey(); }
    [[nodiscard]] std::unique_ptr<Core::Certificates::IPrivateKey>
    OpenRsaPrivateKey(Core::Certificates::KeyPromptWindow promptWindow) const override {
        return owned_.OpenRsaPrivateKey(promptWindow);
    }

private:
    // A reference member also rules out assignment, so a wrapper stays with one certificate for
    // life.
    const ICertificate& owned_;
};

} // namespace Korvane::Pallox::Remote
