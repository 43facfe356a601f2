#pragma once

#include "core/base/SecretText.h"
#include "core/certificates/ICertificate.h"
#include "core/certificates/Pkcs12Crypto.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Korvane::Pallox::Core::Certificates {

// What the PKCS#12 loader needs of the platform: the primitives its walk, decryption, rebuild and MAC run
// on, and the import of the file's certificates and keys. The composition hands it to whoever loads
// PKCS#12 files.
class IPkcs12Platform {
public:
    IPkcs12Platform() = default;
    IPkcs12Platform(const IPkcs12Platform&) = delete;
    IPkcs12Platform& operator=(const IPkcs12Platform&) = delete;
    IPkcs12Platform(IPkcs12Platform&&) = delete;
    IPkcs12Platform& operator=(IPkcs12Platform&&) = delete;
    virtual ~IPkcs12Platform() = default;

    // The digests with their HMAC and the block ciphers, for as long as the platform lives.
    [[nodiscard]] virtual const IPkcs12Crypto& Crypto() const noexcept = 0;

    // Every certificate of the file in the order the platform returns them, keys kept in memory only
    // (never in a key container or the profile). A certificate counts as having a private key only when
    // that key belongs to its public key. A null password is the absent one, which is not the empty
    // password. The platform's refusal is CryptographicException with the platform's message.
    [[nodiscard]] virtual std::vector<std::unique_ptr<ICertificate>>
    ImportPfx(std::span<const std::uint8_t> data, const Base::SecretText* password) const = 0;
};

} // namespace Korvane::Pallox::Core::Certificates
