#include "cli/testing/FakeCliCertificatePlatform.h"

#include "core/certificates/CertificateIdText.h"

#include <utility>

namespace Korvane::Pallox::Cli::Testing {

namespace {

using Core::Certificates::CertificateName;
using Core::Certificates::ICertificate;

class TrackedCertificate final : public ICertificate {
public:
    TrackedCertificate(std::unique_ptr<ICertificate> inner, std::string name, ReleaseLog log)
        : inner_(std::move(inner)), name_(std::move(name)), log_(std::move(log)) {}
    TrackedCertificate(const TrackedCertificate&) = delete;
    TrackedCertificate& operator=(const TrackedCertificate&) = delete;
    TrackedCertificate(TrackedCertificate&&) = delete;
    TrackedCertificate& operator=(TrackedCertificate&&) = delete;
    ~TrackedCertificate() override { log_->push_back(name_); }

    [[nodiscard]] std::span<const std::uint8_t> RawData() const noexcept override { return inner_->RawData(); }
    [[nodiscard]] std::array<std::uint8_t, 32> Sha256Thumbprint() const override { return inner_->Sha256Thumbprint(); }
    [[nodiscard]] std::array<std::uint8_t, 20> Sha1Thumbprint() const override { return inner_->Sha1Thumbprint(); }
    [[nodiscard]] Core::Base::Text SimpleName(CertificateName name) const override { return inner_->SimpleName(name); }
    [[nodiscard]] Core::Base::Text DistinguishedName(CertificateName name) const override {
        return inner_->DistinguishedName(name);
    }
    [[nodiscard]] Core::Base::Text SubjectEmailName() const override { return inner_->SubjectEmailName(); }
    [[nodiscard]] Core::Certificates::CertificateValidity Validity() const override { return inner_->Validity(); }
    [[nodiscard]] std::optional<std::uint8_t> KeyUsageBits() const override { return inner_->KeyUsageBits(); }
    [[nodiscard]] bool HasAssociatedPrivateKey() const override { return inner_->HasAssociatedPrivateKey(); }
    [[nodiscard]] bool HasRsaPublicKey() const override { return inner_->HasRsaPublicKey(); }
    [[nodiscard]] std::unique_ptr<Core::Certificates::IPrivateKey>
    OpenRsaPrivateKey(Core::Certificates::KeyPromptWindow promptWindow) const override {
        return inner_->OpenRsaPrivateKey(promptWindow);
    }

private:
    std::unique_ptr<ICertificate> inner_;
    std::string name_;
    ReleaseLog log_;
};

} // namespace

std::unique_ptr<ICertificate> Tracked(std::unique_ptr<ICertificate> certificate, std::string name, ReleaseLog log) {
    return std::make_unique<TrackedCertificate>(std::move(certificate), std::move(name), std::move(log));
}

FakeCliCertificatePlatform::CertificateList FakeCliCertificatePlatform::StoreCertificates() {
    return std::exchange(Store, {});
}

FakeCliCertificatePlatform::CertificateList FakeCliCertificatePlatform::ChainAbove(const ICertificate& leaf) {
    ChainRequests.push_back(Core::Certificates::UpperHex(leaf.Sha1Thumbprint()));
    return std::exchange(ChainFound, {});
}

} // namespace Korvane::Pallox::Cli::Testing
