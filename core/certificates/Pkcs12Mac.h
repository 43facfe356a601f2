#pragma once

#include "core/certificates/IPkcs12Platform.h"
#include "core/certificates/Pkcs12Structure.h"
#include "core/protocol/SecretText.h"

namespace Korvane::Pallox::Core::Certificates {

// Whether the password MAC of the file verifies with this password (null: the absent password).
// The digest comes from the platform. Throws std::invalid_argument when the MAC's digest is not supported.
[[nodiscard]] bool Pkcs12MacVerifies(const Pkcs12Structure& pfx, const Protocol::SecretText* password,
                                     const IPkcs12Platform& platform);

} // namespace Korvane::Pallox::Core::Certificates
