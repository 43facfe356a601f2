#pragma once

#include "core/protocol/Text.h"

#include <cstdint>
#include <span>

namespace Korvane::Pallox::Core::Certificates {

// Unpadded base64url (RFC 4648): the form of session certificate ids.
[[nodiscard]] Protocol::Text Base64UrlUnpadded(std::span<const std::uint8_t> bytes);

// Upper-case hexadecimal: the form of thumbprints.
[[nodiscard]] Protocol::Text UpperHex(std::span<const std::uint8_t> bytes);

} // namespace Korvane::Pallox::Core::Certificates
