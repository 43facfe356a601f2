#pragma once

// clang-format off: the other platform headers need windows.h before them.
#include <windows.h>
// clang-format on

#include "core/certificates/Certificate.h"
#include "core/signing/CngRsaKey.h"
#include "core/signing/CryptoApiRsaKey.h"

#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace Korvane::Pallox::Core::Signing {

// A certificate's RSA private key, whichever of the two platform key kinds holds it. Signs and verifies
// SHA-256 hashes with PKCS#1 v1.5 padding; key failures are CryptographicException with the HRESULT.
class RsaPrivateKey {
public:
    explicit RsaPrivateKey(CngRsaKey key) noexcept : key_(std::move(key)) {}
    explicit RsaPrivateKey(CryptoApiRsaKey key) noexcept : key_(std::move(key)) {}

    // None when the certificate has no private key or its key is not RSA. A failure while opening an
    // existing key throws CryptographicException. The key's provider may ask for a PIN meanwhile.
    [[nodiscard]] static std::optional<RsaPrivateKey> FromCertificate(const Certificates::Certificate& certificate);

    [[nodiscard]] std::vector<std::uint8_t> SignHash(std::span<const std::uint8_t, 32> sha256Hash) const;
    // False for a signature that does not match; other failures throw CryptographicException.
    [[nodiscard]] bool VerifyHash(std::span<const std::uint8_t, 32> sha256Hash,
                                  std::span<const std::uint8_t> signature) const;

    [[nodiscard]] bool IsCng() const noexcept { return std::holds_alternative<CngRsaKey>(key_); }
    // The CNG key, so that a window can be bound to its PIN prompt; null for a CryptoAPI key. Stays owned here.
    [[nodiscard]] NCRYPT_KEY_HANDLE CngHandle() const noexcept {
        const auto* cng = std::get_if<CngRsaKey>(&key_);
        return cng == nullptr ? 0 : cng->Handle();
    }

private:
    std::variant<CngRsaKey, CryptoApiRsaKey> key_;
};

} // namespace Korvane::Pallox::Core::Signing
