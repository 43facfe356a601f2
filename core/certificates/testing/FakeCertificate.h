#pragma once

#include "core/certificates/CryptographicException.h"
#include "core/certificates/ICertificate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Korvane::Pallox::Core::Certificates::Testing {

// How the private key of a fake certificate behaves.
enum class FakeKeyBehaviour {
    Signs,        // signatures that verify
    CannotOpen,   // opening the key fails with a cryptographic error
    PinCancelled, // signing fails as a cancelled PIN prompt does
    SignsWrongly, // signatures that do not verify
};

// A certificate made of plain values, for the tests and fuzzers that need many cheap ones. Its key, if
// it has one, "signs" by a fixed rule over the hash, which is enough for the code that only passes
// signatures on.
struct FakeCertificateData {
    std::vector<std::uint8_t> Der;
    Base::Text Subject;
    Base::Text Issuer;
    CertificateValidity Validity;
    std::optional<std::uint8_t> KeyUsage;
    bool Rsa = true;
    std::optional<FakeKeyBehaviour> Key;
    Base::Text Email;
};

class FakeCertificate final : public ICertificate {
public:
    explicit FakeCertificate(FakeCertificateData data) : data_(std::move(data)) {}

    [[nodiscard]] std::span<const std::uint8_t> RawData() const noexcept override { return data_.Der; }
    [[nodiscard]] std::array<std::uint8_t, 32> Sha256Thumbprint() const override;
    [[nodiscard]] std::array<std::uint8_t, 20> Sha1Thumbprint() const override;
    [[nodiscard]] Base::Text SubjectEmailName() const override { return data_.Email; }
    [[nodiscard]] Base::Text SimpleName(CertificateName name) const override {
        return name == CertificateName::Subject ? data_.Subject : data_.Issuer;
    }
    [[nodiscard]] Base::Text DistinguishedName(CertificateName name) const override {
        return u"CN=" + SimpleName(name);
    }
    [[nodiscard]] CertificateValidity Validity() const override { return data_.Validity; }
    [[nodiscard]] std::optional<std::uint8_t> KeyUsageBits() const override { return data_.KeyUsage; }
    [[nodiscard]] bool HasAssociatedPrivateKey() const override { return data_.Key.has_value(); }
    [[nodiscard]] bool HasRsaPublicKey() const override { return data_.Rsa; }
    [[nodiscard]] std::unique_ptr<IPrivateKey> OpenRsaPrivateKey(KeyPromptWindow promptWindow) const override;

    // The prompt window of every opening of the key, in order.
    [[nodiscard]] const std::vector<KeyPromptWindow>& KeyOpenings() const noexcept { return keyOpenings_; }

private:
    FakeCertificateData data_;
    mutable std::vector<KeyPromptWindow> keyOpenings_;
};

} // namespace Korvane::Pallox::Core::Certificates::Testing
