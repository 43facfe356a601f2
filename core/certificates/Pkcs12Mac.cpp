/*
 * Checks a PKCS#12 file's password MAC, an HMAC over the authenticated safe. Constructing a
 * Pkcs12MacKey runs the costly iterated derivation, and Compute and Verifies then reuse its digest
 * and key for any number of messages. Pkcs12MacVerifies is the one-shot form, which derives a key
 * for a single check.
 */
#include "core/certificates/Pkcs12Mac.h"

#include "core/certificates/Pkcs12KeyDerivation.h"

#include <stdexcept>

namespace Korvane::Pallox::Core::Certificates {
namespace {

Pkcs12DigestAlgorithm DigestAlgorithmOf(Pkcs12MacDigest digest) {
    switch (digest) {
    case Pkcs12MacDigest::Sha1:
        return Pkcs12DigestAlgorithm::Sha1;
    case Pkcs12MacDigest::Sha256:
        return Pkcs12DigestAlgorithm::Sha256;
    case Pkcs12MacDigest::Sha384:
        return Pkcs12DigestAlgorithm::Sha384;
    case Pkcs12MacDigest::Sha512:
        return Pkcs12DigestAlgorithm::Sha512;
    case Pkcs12MacDigest::Unsupported:
        break;
    }
    // Reached for Unsupported, and for a value outside the enumeration.
    throw std::invalid_argument("unsupported MAC digest algorithm");
}

} // namespace

Pkcs12MacKey::Pkcs12MacKey(const Pkcs12MacData& parameters, const Base::SecretText* password,
                           const IPkcs12Crypto& crypto)
    : digest_(crypto.OpenDigest(DigestAlgorithmOf(parameters.Digest))) {
    const auto passwordBytes = Pkcs12PasswordBytes(password);
    // The key is as long as the digest's output, 32 bytes for SHA-256.
    key_ = DerivePkcs12Key(*digest_, passwordBytes.Span(), parameters.Salt, Pkcs12MacKeyPurpose, parameters.Iterations,
                           digest_->OutputSize());
}

WipedBuffer<std::uint8_t> Pkcs12MacKey::Compute(std::span<const std::uint8_t> data) const {
    WipedBuffer<std::uint8_t> mac(digest_->OutputSize());
    digest_->Hmac(key_.Span(), data, mac.Span());
    return mac;
}

bool Pkcs12MacKey::Verifies(std::span<const std::uint8_t> data, std::span<const std::uint8_t> mac) const {
    // Also keeps the loop below within mac, which it indexes by the computed length.
    if (mac.size() != digest_->OutputSize()) {
        return false;
    }
    const auto computed = Compute(data);
    std::uint8_t difference = 0;
    for (std::size_t i = 0; i < computed.Size(); ++i) {
        // A differing bit, once set, stays set: 0x0F against 0x0E leaves 0x01 whatever follows.
        difference = static_cast<std::uint8_t>(difference | (computed.Span()[i] ^ mac[i]));
    }
    return difference == 0;
}

bool Pkcs12MacVerifies(const Pkcs12Structure& pfx, const Base::SecretText* password, const IPkcs12Crypto& crypto) {
    if (!pfx.MacData) {
        return false;
    }
    return Pkcs12MacKey(*pfx.MacData, password, crypto).Verifies(pfx.AuthenticatedSafe, pfx.MacData->Mac);
}

} // namespace Korvane::Pallox::Core::Certificates
