#include "core/certificates/Pkcs12Mac.h"

#include "core/certificates/Pkcs12KeyDerivation.h"

namespace Korvane::Pallox::Core::Certificates {

bool Pkcs12MacVerifies(const Pkcs12Structure& pfx, const Protocol::SecretText* password,
                       const IPkcs12Platform& platform) {
    if (!pfx.MacData) {
        return false;
    }
    const Pkcs12MacData& mac = *pfx.MacData;
    const auto owned = platform.OpenMacDigest(mac.Digest);
    const IPkcs12MacDigest& digest = *owned;
    if (mac.Mac.size() != digest.OutputSize()) {
        return false;
    }
    const auto passwordBytes = Pkcs12PasswordBytes(password);
    const auto key = DerivePkcs12Key(digest, passwordBytes.Span(), mac.Salt, Pkcs12MacKeyPurpose, mac.Iterations,
                                     digest.OutputSize());
    WipedBuffer<std::uint8_t> computed(digest.OutputSize());
    digest.Hmac(key.Span(), pfx.AuthenticatedSafe, computed.Span());
    // Compared in full, whatever differs first.
    std::uint8_t difference = 0;
    for (std::size_t i = 0; i < computed.Size(); ++i) {
        difference = static_cast<std::uint8_t>(difference | (computed.Span()[i] ^ mac.Mac[i]));
    }
    return difference == 0;
}

} // namespace Korvane::Pallox::Core::Certificates
