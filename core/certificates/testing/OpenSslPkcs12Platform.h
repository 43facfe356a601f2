#pragma once

#include "core/certificates/IPkcs12Platform.h"
#include "core/certificates/testing/OpenSslPkcs12Crypto.h"

#include <optional>

namespace Korvane::Pallox::Core::Certificates::Testing {

// The PKCS#12 services over OpenSSL: its digests and ciphers, and an import that returns every certificate
// of the file in file order, each with the file's key that belongs to it.
class OpenSslPkcs12Platform final : public IPkcs12Platform {
public:
    [[nodiscard]] const IPkcs12Crypto& Crypto() const noexcept override { return crypto_; }
    [[nodiscard]] std::vector<std::unique_ptr<ICertificate>> ImportPfx(std::span<const std::uint8_t> data,
                                                                       const Base::SecretText* password) const override;

private:
    OpenSslPkcs12Crypto crypto_;
};

// OpenSSL's own verdict on a file's password MAC: nullopt when OpenSSL cannot read the file or it has no
// MAC, otherwise whether the MAC verifies with the password.
[[nodiscard]] std::optional<bool> OpenSslMacVerifies(std::span<const std::uint8_t> data,
                                                     const Base::SecretText* password);

} // namespace Korvane::Pallox::Core::Certificates::Testing
