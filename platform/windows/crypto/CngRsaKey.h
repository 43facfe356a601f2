#pragma once

#include "core/certificates/IPrivateKey.h"
#include "platform/win32/UniqueHandles.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Korvane::Pallox::Platform::Windows {

// An RSA key held by a CNG key storage provider. Signs and verifies SHA-256 hashes with PKCS#1 v1.5
// padding; the provider may show its own PIN prompt, so nothing here is silent. Failures are
// CryptographicException with the SECURITY_STATUS.
class CngRsaKey final : public Core::Certificates::IPrivateKey {
public:
    explicit CngRsaKey(Win32::UniqueNCryptHandle key) noexcept : owned_(std::move(key)), handle_(owned_.get()) {}
    // A key that a certificate context caches and frees itself; the context is kept alive meanwhile.
    CngRsaKey(NCRYPT_KEY_HANDLE cached, Win32::UniqueCertContext holder) noexcept
        : holder_(std::move(holder)), handle_(cached) {}

    [[nodiscard]] std::vector<std::uint8_t> SignHash(std::span<const std::uint8_t, 32> sha256Hash) const override;
    [[nodiscard]] bool VerifyHash(std::span<const std::uint8_t, 32> sha256Hash,
                                  std::span<const std::uint8_t> signature) const override;

    // The key itself, so that a window can be bound to its PIN prompt; stays owned here.
    [[nodiscard]] NCRYPT_KEY_HANDLE Handle() const noexcept { return handle_; }

private:
    Win32::UniqueNCryptHandle owned_;
    Win32::UniqueCertContext holder_;
    NCRYPT_KEY_HANDLE handle_;
};

} // namespace Korvane::Pallox::Platform::Windows
