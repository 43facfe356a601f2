#pragma once

// clang-format off: the other platform headers need windows.h before them.
#include <windows.h>
// clang-format on

#include <bcrypt.h>
#include <cstdint>
#include <span>
#include <wincrypt.h>

namespace Korvane::Pallox::Core::Signing {

// A certificate's RSA public key, for checking PKCS#1 v1.5 signatures over SHA-256 hashes.
class RsaPublicKeyVerifier {
public:
    // Throws CryptographicException when the key cannot be imported.
    [[nodiscard]] static RsaPublicKeyVerifier Import(const CERT_PUBLIC_KEY_INFO& publicKey);

    RsaPublicKeyVerifier(const RsaPublicKeyVerifier&) = delete;
    RsaPublicKeyVerifier& operator=(const RsaPublicKeyVerifier&) = delete;
    RsaPublicKeyVerifier(RsaPublicKeyVerifier&& other) noexcept;
    RsaPublicKeyVerifier& operator=(RsaPublicKeyVerifier&& other) noexcept;
    ~RsaPublicKeyVerifier();

    // False for a signature that does not match; other failures throw CryptographicException.
    [[nodiscard]] bool VerifyHash(std::span<const std::uint8_t, 32> sha256Hash,
                                  std::span<const std::uint8_t> signature) const;

private:
    explicit RsaPublicKeyVerifier(BCRYPT_KEY_HANDLE handle) noexcept : handle_(handle) {}
    void Reset() noexcept;

    BCRYPT_KEY_HANDLE handle_ = nullptr;
};

} // namespace Korvane::Pallox::Core::Signing
