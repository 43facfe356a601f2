#pragma once

#include "platform/win32/UniqueHandles.h"

#include <cstdint>
#include <span>

namespace Korvane::Pallox::Platform::Windows {

// A certificate's RSA public key, for checking PKCS#1 v1.5 signatures over SHA-256 hashes.
class RsaPublicKeyVerifier {
public:
    // Throws CryptographicException when the key cannot be imported.
    [[nodiscard]] static RsaPublicKeyVerifier Import(const CERT_PUBLIC_KEY_INFO& publicKey);

    // False for a signature that does not match; other failures throw CryptographicException.
    [[nodiscard]] bool VerifyHash(std::span<const std::uint8_t, 32> sha256Hash,
                                  std::span<const std::uint8_t> signature) const;

private:
    explicit RsaPublicKeyVerifier(Win32::UniqueBCryptKey key) noexcept : key_(std::move(key)) {}

    Win32::UniqueBCryptKey key_;
};

} // namespace Korvane::Pallox::Platform::Windows
