#pragma once

#include "core/certificates/Certificate.h"
#include "core/protocol/Text.h"

namespace Korvane::Pallox::Core::Certificates {

// The SHA-256 digest of the certificate's DER encoding as 64 upper-case hexadecimal digits.
[[nodiscard]] Protocol::Text Sha256Thumbprint(const Certificate& certificate);

} // namespace Korvane::Pallox::Core::Certificates
