/*
 * Supplies the parts of a fake certificate that do more than return a stored value: thumbprints
 * folded from the encoding, and a key whose signature is a fixed function of the hash. Opening the
 * key first records the request, then applies the configured behaviour; cancelling and wrong
 * signing take effect later, in the key itself.
 */
#include "core/certificates/testing/FakeCertificate.h"

#include <algorithm>

namespace Korvane::Pallox::Core::Certificates::Testing {
namespace {

// NTE_BAD_KEYSET and ERROR_CANCELLED as HRESULTs, as the platform reports them.
constexpr auto KeysetMissing = static_cast<std::int32_t>(0x80090016U);
constexpr auto Cancelled = static_cast<std::int32_t>(0x800704C7U);

class FakeKey final : public IPrivateKey {
public:
    explicit FakeKey(FakeKeyBehaviour behaviour) noexcept : behaviour_(behaviour) {}

    // The hash backwards, then its bytes inverted: 64 bytes that only this hash gives.
    [[nodiscard]] std::vector<std::uint8_t> SignHash(std::span<const std::uint8_t, 32> sha256Hash) const override {
        if (behaviour_ == FakeKeyBehaviour::PinCancelled) {
            throw CryptographicException(Cancelled, "The operation was canceled by the user.");
        }
        // A hash of 00 01 ... 1F gives 1F ... 01 00 followed by FF FE ... E0.
        std::vector<std::uint8_t> signature(sha256Hash.rbegin(), sha256Hash.rend());
        std::ranges::transform(sha256Hash, std::back_inserter(signature),
                               [](std::uint8_t byte) { return static_cast<std::uint8_t>(~byte); });
        return signature;
    }
    [[nodiscard]] bool VerifyHash(std::span<const std::uint8_t, 32> sha256Hash,
                                  std::span<const std::uint8_t> signature) const override {
        // Such a key still returns the same signature as a working one; only the verification
        // differs.
        if (behaviour_ == FakeKeyBehaviour::SignsWrongly) {
            return false;
        }
        // Signs again and compares, which works because signing is deterministic. A PinCancelled
        // key therefore throws here too.
        return std::ranges::equal(SignHash(sha256Hash), signature);
    }

private:
    FakeKeyBehaviour behaviour_;
};

} // namespace

std::array<std::uint8_t, 32> FakeCertificate::Sha256Thumbprint() const {
    // Not SHA-256, but as distinct for distinct encodings as the fakes need: the encoding folded.
    std::array<std::uint8_t, 32> digest{};
    for (std::size_t i = 0; i < data_.Der.size(); ++i) {
        // Byte 32 lands on position 0 again; multiplying the earlier value by 31 first makes the
        // order of the bytes count.
        digest[i % digest.size()] = static_cast<std::uint8_t>(digest[i % digest.size()] * 31U + data_.Der[i] + 1U);
    }
    digest[0] = static_cast<std::uint8_t>(digest[0] ^ data_.Der.size());
    return digest;
}

std::array<std::uint8_t, 20> FakeCertificate::Sha1Thumbprint() const {
    const auto folded = Sha256Thumbprint();
    std::array<std::uint8_t, 20> digest{};
    std::copy_n(folded.begin(), digest.size(), digest.begin());
    return digest;
}

std::unique_ptr<IPrivateKey> FakeCertificate::OpenRsaPrivateKey(KeyPromptWindow promptWindow) const {
    // Recorded before the outcome is known, so openings that return null or throw are listed as
    // well.
    keyOpenings_.push_back(promptWindow);
    // Must come before the switch on behaviour below, which dereferences the optional.
    if (!data_.Key || !data_.Rsa) {
        return nullptr;
    }
    if (*data_.Key == FakeKeyBehaviour::CannotOpen) {
        throw CryptographicException(KeysetMissing, "Keyset does not exist");
    }
    return std::make_unique<FakeKey>(*data_.Key);
}

} // namespace Korvane::Pallox::Core::Certificates::Testing
