#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Korvane::Pallox::Core::Certificates {

// A certificate's RSA private key, however the platform holds it. Signs and verifies SHA-256 hashes with
// PKCS#1 v1.5 padding (the key builds the DigestInfo itself). Failures of the key are
// CryptographicException with the platform's HRESULT; the key's provider may ask for a PIN meanwhile.
class IPrivateKey {
public:
    IPrivateKey() = default;
    IPrivateKey(const IPrivateKey&) = delete;
    IPrivateKey& operator=(const IPrivateKey&) = delete;
    IPrivateKey(IPrivateKey&&) = delete;
    IPrivateKey& operator=(IPrivateKey&&) = delete;
    virtual ~IPrivateKey() = default;

    [[nodiscard]] virtual std::vector<std::uint8_t> SignHash(std::span<const std::uint8_t, 32> sha256Hash) const = 0;
    // False for a signature that does not match; other failures throw CryptographicException.
    [[nodiscard]] virtual bool VerifyHash(std::span<const std::uint8_t, 32> sha256Hash,
                                          std::span<const std::uint8_t> signature) const = 0;
};

} // namespace Korvane::Pallox::Core::Certificates
