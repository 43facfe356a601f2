#pragma once

#include "core/base/SecretText.h"
#include "core/certificates/Pkcs12Crypto.h"
#include "core/certificates/Pkcs12Limits.h"
#include "core/certificates/WipedBuffer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace Korvane::Pallox::Core::Certificates {

// What the platform's reader is given in place of the file, and what it is known to hold.
struct Pkcs12PreparedImport {
    // The file rebuilt without its attributes, in DER; the only key derivations its import performs are
    // the MAC's and the shrouded keys', all within the limits.
    WipedBuffer<std::uint8_t> File;
    bool HasPasswordMac = false;
    std::size_t PrivateKeys = 0;
    std::size_t Certificates = 0;
};

// Everything Load does before the platform's import, with one password (null: the absent password):
// decode the file, check the MAC's iteration count and the MAC, check the limits on what is in the clear,
// decrypt the encrypted contents, check the limits on everything, rebuild. Nullopt for a wrong password (a
// MAC that does not verify; without a MAC, contents that do not decrypt). Refusals are PalloxExceptions:
// not a PKCS#12 file, beyond the limits, or unsupported (a scheme the loader cannot decrypt; anything else
// that fails once a MAC has verified).
[[nodiscard]] std::optional<Pkcs12PreparedImport> PreparePkcs12Import(std::span<const std::uint8_t> data,
                                                                      const Base::SecretText* password,
                                                                      const Pkcs12Limits& limits,
                                                                      const IPkcs12Crypto& crypto);

// Whether a password MAC verifies with the absent or the empty password. A MAC iteration count above the
// limits is refused as such before anything is computed; no MAC, public-key integrity and an unsupported
// MAC digest answer false.
[[nodiscard]] bool Pkcs12MacVerifiesWithoutPassword(std::span<const std::uint8_t> data, const Pkcs12Limits& limits,
                                                    const IPkcs12Crypto& crypto);

} // namespace Korvane::Pallox::Core::Certificates
