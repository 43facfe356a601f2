#pragma once

#include "core/base/SecretText.h"

#include <cstdint>
#include <span>

namespace Korvane::Pallox::Cli {

// The password a password file holds: its bytes read as UTF-8, or as UTF-16 when a UTF-16 byte-order mark
// starts them; a byte-order mark is no part of the password, and every carriage return and line feed at the
// end is dropped (other trailing white space stays). A malformed sequence becomes U+FFFD. Nothing outside
// the returned secret keeps a copy of the characters.
[[nodiscard]] Core::Base::SecretText PasswordFromFileBytes(std::span<const std::uint8_t> bytes);

} // namespace Korvane::Pallox::Cli
