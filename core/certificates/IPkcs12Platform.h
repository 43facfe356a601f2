#pragma once

#include "core/certificates/ICertificate.h"
#include "core/certificates/Pkcs12KeyDerivation.h"
#include "core/certificates/Pkcs12Structure.h"
#include "core/protocol/SecretText.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Korvane::Pallox::Core::Certificates {

// A MAC digest: plain hashing for the key derivation, and HMAC over the authenticated safe.
class IPkcs12MacDigest : public IPkcs12Digest {
public:
    // Writes the HMAC of input under key into output (OutputSize bytes).
    virtual void Hmac(std::span<const std::uint8_t> key, std::span<const std::uint8_t> input,
                      std::span<std::uint8_t> output) const = 0;
};

// What the PKCS#12 loader needs of the platform: the MAC's digests, and the import of the file's
// certificates and keys. The composition hands it to whoever loads PKCS#12 files.
class IPkcs12Platform {
public:
    IPkcs12Platform() = default;
    IPkcs12Platform(const IPkcs12Platform&) = delete;
    IPkcs12Platform& operator=(const IPkcs12Platform&) = delete;
    IPkcs12Platform(IPkcs12Platform&&) = delete;
    IPkcs12Platform& operator=(IPkcs12Platform&&) = delete;
    virtual ~IPkcs12Platform() = default;

    // Throws std::invalid_argument for a digest the platform does not provide.
    [[nodiscard]] virtual std::unique_ptr<IPkcs12MacDigest> OpenMacDigest(Pkcs12MacDigest digest) const = 0;

    // Every certificate of the file in the order the platform returns them, keys kept in memory only
    // (never in a key container or the profile). A certificate counts as having a private key only when
    // that key belongs to its public key. A null password is the absent one, which is not the empty
    // password. The platform's refusal is CryptographicException with the platform's message.
    [[nodiscard]] virtual std::vector<std::unique_ptr<ICertificate>>
    ImportPfx(std::span<const std::uint8_t> data, const Protocol::SecretText* password) const = 0;
};

} // namespace Korvane::Pallox::Core::Certificates
