#include "platform/windows/crypto/WindowsPkcs12Platform.h"

#include "platform/windows/crypto/BCryptDigest.h"
#include "platform/windows/crypto/PfxImport.h"

namespace Korvane::Pallox::Platform::Windows {

std::unique_ptr<Core::Certificates::IPkcs12MacDigest>
WindowsPkcs12Platform::OpenMacDigest(Core::Certificates::Pkcs12MacDigest digest) const {
    return std::make_unique<BCryptDigest>(digest);
}

std::vector<std::unique_ptr<Core::Certificates::ICertificate>>
WindowsPkcs12Platform::ImportPfx(std::span<const std::uint8_t> data, const Core::Protocol::SecretText* password) const {
    return Windows::ImportPfx(data, password);
}

} // namespace Korvane::Pallox::Platform::Windows
