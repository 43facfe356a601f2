#pragma once

#include "core/base/Text.h"

#include <functional>
#include <string>
#include <string_view>

namespace Korvane::Pallox::Remote {

// Every byte for which kept is false becomes "%" and two upper-case hexadecimal digits.
[[nodiscard]] std::string PercentEncode(std::string_view utf8, const std::function<bool(unsigned char)>& kept);

// RFC 3986 unreserved: letters, digits, "-", ".", "_", "~".
[[nodiscard]] bool IsUnreservedByte(unsigned char byte) noexcept;

// The text behind "%XX" escapes, the decoded bytes read as UTF-8 (an ill-formed sequence becomes U+FFFD).
// A "%" not followed by two hexadecimal digits stays as it is; with plusAsBlank, "+" is a blank.
[[nodiscard]] Core::Base::Text PercentDecodeUtf8(Core::Base::TextView text, bool plusAsBlank);

} // namespace Korvane::Pallox::Remote
