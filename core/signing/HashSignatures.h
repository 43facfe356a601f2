#pragma once

#include "core/protocol/Messages.h"
#include "core/signing/ValidatedSignRequest.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Korvane::Pallox::Core::Signing {

// Signs one 32-byte hash; key failures are CryptographicException.
using HashSigner = std::function<std::vector<std::uint8_t>(const Sha256Hash& hash)>;

// One entry per hash, in the request's order, each under its hash's id. The first failure ends the
// whole run and nothing made before it is kept: a cancelled PIN prompt is "ERR_USER_CANCELLED", any
// other key failure "ERR_SIGNING_FAILED" with its HRESULT, and a PalloxException passes through.
[[nodiscard]] std::vector<Protocol::SignatureEntry> SignEachHash(const std::vector<ValidatedHash>& hashes,
                                                                 const HashSigner& signHash);

} // namespace Korvane::Pallox::Core::Signing
