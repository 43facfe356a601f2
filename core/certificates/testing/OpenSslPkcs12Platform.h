#pragma once

#include "core/certificates/IPkcs12Platform.h"

namespace Korvane::Pallox::Core::Certificates::Testing {

// The PKCS#12 services over OpenSSL: its digests, and an import that returns every certificate of the
// file in file order, each with the file's key that belongs to it.
class OpenSslPkcs12Platform final : public IPkcs12Platform {
public:
    [[nodiscard]] std::unique_ptr<IPkcs12MacDigest> OpenMacDigest(Pkcs12MacDigest digest) const override;
    [[nodiscard]] std::vector<std::unique_ptr<ICertificate>>
    ImportPfx(std::span<const std::uint8_t> data, const Protocol::SecretText* password) const override;
};

} // namespace Korvane::Pallox::Core::Certificates::Testing
