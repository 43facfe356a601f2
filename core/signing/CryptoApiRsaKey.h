#pragma once

#include "core/signing/CryptoApiHandles.h"
#include "core/signing/RsaPublicKeyVerifier.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Korvane::Pallox::Core::Signing {

// An RSA key in a legacy CryptoAPI container. The basic RSA providers cannot hash SHA-256, so the
// container is reopened in the AES-capable provider for signing. Verification uses the public key it
// was opened with (the certificate's), so a container holding some other key is caught.
class CryptoApiRsaKey {
public:
    // provider and keySpec as the certificate's key came; the provider is released only when owned.
    // Throws CryptographicException when the container cannot be reopened or the public key imported.
    [[nodiscard]] static CryptoApiRsaKey Open(CryptProvider provider, DWORD keySpec,
                                              const CERT_PUBLIC_KEY_INFO& publicKey);

    // Throws CryptographicException with HRESULT_FROM_WIN32(GetLastError()) on failure. The result is
    // big-endian, as everywhere else outside CryptoAPI.
    [[nodiscard]] std::vector<std::uint8_t> SignHash(std::span<const std::uint8_t, 32> sha256Hash) const;
    // False for a signature that does not match; other failures throw CryptographicException.
    [[nodiscard]] bool VerifyHash(std::span<const std::uint8_t, 32> sha256Hash,
                                  std::span<const std::uint8_t> signature) const;

private:
    CryptoApiRsaKey(CryptProvider original, CryptProvider hashing, DWORD keySpec,
                    RsaPublicKeyVerifier verifier) noexcept;

    [[nodiscard]] HCRYPTPROV HashingProvider() const noexcept;
    [[nodiscard]] CryptHash CreateSha256(std::span<const std::uint8_t, 32> sha256Hash) const;

    CryptProvider original_;
    CryptProvider hashing_;
    DWORD keySpec_ = 0;
    RsaPublicKeyVerifier verifier_;
};

} // namespace Korvane::Pallox::Core::Signing
