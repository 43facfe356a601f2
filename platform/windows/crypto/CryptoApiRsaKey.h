#pragma once

#include "core/certificates/IPrivateKey.h"
#include "platform/win32/UniqueHandles.h"
#include "platform/windows/crypto/RsaPublicKeyVerifier.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Korvane::Pallox::Platform::Windows {

// An RSA key in a legacy CryptoAPI container. It hashes SHA-256 in its own provider; the system's older
// software providers cannot, so their container is reopened in the AES-capable one for signing. Verification uses the
// public key it was opened with (the certificate's), so a container holding some other key is caught.
class CryptoApiRsaKey final : public Core::Certificates::IPrivateKey {
public:
    // provider and keySpec as the certificate's key came. Throws CryptographicException when no provider
    // can hash SHA-256 for the key, the container cannot be reopened or the public key imported.
    [[nodiscard]] static std::unique_ptr<CryptoApiRsaKey> Open(Win32::UniqueCryptProvider provider, DWORD keySpec,
                                                               const CERT_PUBLIC_KEY_INFO& publicKey);

    CryptoApiRsaKey(Win32::UniqueCryptProvider original, Win32::UniqueCryptProvider hashing, DWORD keySpec,
                    RsaPublicKeyVerifier verifier) noexcept;

    // Throws CryptographicException with HRESULT_FROM_WIN32(GetLastError()) on failure. The result is
    // big-endian, as everywhere else outside CryptoAPI.
    [[nodiscard]] std::vector<std::uint8_t> SignHash(std::span<const std::uint8_t, 32> sha256Hash) const override;
    [[nodiscard]] bool VerifyHash(std::span<const std::uint8_t, 32> sha256Hash,
                                  std::span<const std::uint8_t> signature) const override;

    // The provider that signs (the reopened one when the key's own cannot hash SHA-256), so that a window
    // can be bound to its prompts; stays owned here.
    [[nodiscard]] HCRYPTPROV SigningProvider() const noexcept;

private:
    [[nodiscard]] Win32::UniqueCryptHash CreateSha256(std::span<const std::uint8_t, 32> sha256Hash) const;

    Win32::UniqueCryptProvider original_;
    Win32::UniqueCryptProvider hashing_;
    DWORD keySpec_ = 0;
    RsaPublicKeyVerifier verifier_;
};

} // namespace Korvane::Pallox::Platform::Windows
