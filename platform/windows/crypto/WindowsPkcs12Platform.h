#pragma once

#include "core/certificates/IPkcs12Platform.h"

namespace Korvane::Pallox::Platform::Windows {

// The PKCS#12 services over CNG (the MAC's digests) and CryptoAPI (the import with keys in memory only).
class WindowsPkcs12Platform final : public Core::Certificates::IPkcs12Platform {
public:
    [[nodiscard]] std::unique_ptr<Core::Certificates::IPkcs12MacDigest>
    OpenMacDigest(Core::Certificates::Pkcs12MacDigest digest) const override;
    [[nodiscard]] std::vector<std::unique_ptr<Core::Certificates::ICertificate>>
    ImportPfx(std::span<const std::uint8_t> data, const Core::Protocol::SecretText* password) const override;
};

} // namespace Korvane::Pallox::Platform::Windows
