/*
 * Signs one hash with a private key and hands the signature out only after the same key has
 * verified it.
 */
#include "core/base/PalloxException.h"
#include "core/signing/HashSigning.h"

namespace Korvane::Pallox::Core::Signing::HashSigning {

std::vector<std::uint8_t> SignSha256(const Certificates::IPrivateKey& privateKey,
                                     std::span<const std::uint8_t> sha256Hash) {
    constexpr std::size_t Sha256Size = std::tuple_size_v<Sha256Hash>;
    if (sha256Hash.size() != Sha256Size) {
        throw Base::PalloxException::InvalidArgument("A SHA-256 hash has exactly 32 bytes.");
    }
    // first<32>() has undefined behaviour on a shorter span, so the length check must stay before
    // it. The result carries its size in its type, and signing and verifying both use this one
    // view.
    const std::span<const std::uint8_t, Sha256Size> hash = sha256Hash.first<Sha256Size>();
    std::vector<std::uint8_t> signature = privateKey.SignHash(hash);
    if (!privateKey.VerifyHash(hash, signature)) {
        throw Base::PalloxException(Base::ErrorCodes::SigningFailed,
                                    "The produced signature does not verify against the certificate's public key.");
    }
    return signature;
}

} // namespace Korvane::Pallox::Core::Signing::HashSigning
