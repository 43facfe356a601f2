#pragma once

#include "core/base/Text.h"

#include <cstdint>
#include <span>

namespace Korvane::Pallox::Core::Certificates {

// Unpadded base64url (RFC 4648): the form of session certificate ids.
[[nodiscard]] Base::Text Base64UrlUnpadded(std::span<const std::uint8_t> bytes);

// Upper-case hexadecimal: the form of thumbprints.
[[nodiscard]] Base::Text UpperHex(std::span<const std::uint8_t> bytes);

} // namespace Korvane::Pallox::Core::Certificates
