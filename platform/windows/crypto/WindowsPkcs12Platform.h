#pragma once

#include "core/certificates/IPkcs12Platform.h"
#include "platform/windows/crypto/BCryptPkcs12Crypto.h"

namespace Korvane::Pallox::Platform::Windows {

// The PKCS#12 services over CNG (the digests and ciphers) and CryptoAPI (the import with keys in memory
// only).
class WindowsPkcs12Platform final : public Core::Certificates::IPkcs12Platform {
public:
    [[nodiscard]] const Core::Certificates::IPkcs12Crypto& Crypto() const noexcept override { return crypto_; }
    [[nodiscard]] std::vector<std::unique_ptr<Core::Certificates::ICertificate>>
    ImportPfx(std::span<const std::uint8_t> data, const Core::Base::SecretText* password) const override;

private:
    BCryptPkcs12Crypto crypto_;
};

} // namespace Korvane::Pallox::Platform::Windows
