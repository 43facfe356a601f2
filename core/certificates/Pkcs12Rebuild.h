#pragma once

#include "core/certificates/Pkcs12Contents.h"
#include "core/certificates/Pkcs12Mac.h"
#include "core/certificates/Pkcs12Structure.h"
#include "core/certificates/WipedBuffer.h"

#include <cstdint>
#include <span>

namespace Korvane::Pallox::Core::Certificates {

// The MAC a rebuilt file carries: the original's parameters, computed again with the key the password
// derived from them.
struct Pkcs12RebuiltMac {
    const Pkcs12MacData& Parameters;
    const Pkcs12MacKey& Key;
};

// A PFX in DER holding only the bags, in their order, in one unencrypted content: shrouded keys stay
// shrouded as they were, certificates and plain keys stay as they were, and each bag keeps its localKeyId
// values and no other attribute (no provider or key names, no friendly names, nothing unknown). With a MAC
// given the file carries it; otherwise it has none.
[[nodiscard]] WipedBuffer<std::uint8_t> RebuildPkcs12(std::span<const Pkcs12Bag> bags, const Pkcs12RebuiltMac* mac);

} // namespace Korvane::Pallox::Core::Certificates
