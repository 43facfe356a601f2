#pragma once

#include "core/certificates/IPrivateKey.h"
#include "core/certificates/testing/OpenSslHandles.h"

namespace Korvane::Pallox::Core::Certificates::Testing {

// An RSA private key held by OpenSSL, signing and verifying as the platform's keys do.
class OpenSslRsaKey final : public IPrivateKey {
public:
    explicit OpenSslRsaKey(KeyPtr key) noexcept : key_(std::move(key)) {}

    [[nodiscard]] std::vector<std::uint8_t> SignHash(std::span<const std::uint8_t, 32> sha256Hash) const override;
    [[nodiscard]] bool VerifyHash(std::span<const std::uint8_t, 32> sha256Hash,
                                  std::span<const std::uint8_t> signature) const override;

private:
    KeyPtr key_;
};

// The CryptographicException for the OpenSSL failure just seen, with OpenSSL's own text.
[[noreturn]] void ThrowOpenSslFailure(const char* call);

} // namespace Korvane::Pallox::Core::Certificates::Testing
