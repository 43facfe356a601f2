#pragma once

// clang-format off: the other platform headers need windows.h before them.
#include <windows.h>
// clang-format on

#include <cstdint>
#include <ncrypt.h>
#include <span>
#include <vector>

namespace Korvane::Pallox::Core::Signing {

// An RSA key held by a CNG key storage provider. Signs and verifies SHA-256 hashes with PKCS#1 v1.5
// padding; the provider may show its own PIN prompt, so nothing here is silent.
class CngRsaKey {
public:
    // Takes over the handle; it is freed at the end only when owned.
    CngRsaKey(NCRYPT_KEY_HANDLE handle, bool owned) noexcept : handle_(handle), owned_(owned) {}
    CngRsaKey(const CngRsaKey&) = delete;
    CngRsaKey& operator=(const CngRsaKey&) = delete;
    CngRsaKey(CngRsaKey&& other) noexcept;
    CngRsaKey& operator=(CngRsaKey&& other) noexcept;
    ~CngRsaKey();

    // Throws CryptographicException with the SECURITY_STATUS on failure.
    [[nodiscard]] std::vector<std::uint8_t> SignHash(std::span<const std::uint8_t, 32> sha256Hash) const;
    // False for a signature that does not match; other failures throw CryptographicException.
    [[nodiscard]] bool VerifyHash(std::span<const std::uint8_t, 32> sha256Hash,
                                  std::span<const std::uint8_t> signature) const;

    [[nodiscard]] NCRYPT_KEY_HANDLE Handle() const noexcept { return handle_; }

private:
    void Reset() noexcept;

    NCRYPT_KEY_HANDLE handle_ = 0;
    bool owned_ = false;
};

} // namespace Korvane::Pallox::Core::Signing
