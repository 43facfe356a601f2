#pragma once

#include "core/certificates/Pkcs12Structure.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Korvane::Pallox::Core::Certificates {

// What the authenticated safe shows before anything is decrypted: the iteration count of every
// password-based key derivation in the clear (encrypted contents and shrouded keys) and the keys and
// certificates of the unencrypted contents. Keys and certificates inside encrypted contents are not seen.
struct Pkcs12ContentSummary {
    std::vector<std::uint64_t> KeyDerivationIterations;
    std::size_t PrivateKeys = 0;
    std::size_t Certificates = 0;
};

// Walks the authenticated safe of a password-protected or unprotected PFX; DerFormatError when it is
// malformed. A public-key-protected PFX gives an empty summary.
[[nodiscard]] Pkcs12ContentSummary SummarizePkcs12Contents(const Pkcs12Structure& pfx);

} // namespace Korvane::Pallox::Core::Certificates
