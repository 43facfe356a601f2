/*
 * Classifies single UTF-16 units as white space and applies that test to whole texts.
 */
#include "core/base/UnicodeWhiteSpace.h"

#include <algorithm>

namespace Korvane::Pallox::Core::Base {

bool IsUnicodeWhiteSpace(char16_t unit) noexcept {
    return (unit >= 0x0009 && unit <= 0x000D) || unit == 0x0020 || unit == 0x0085 || unit == 0x00A0 || unit == 0x1680 ||
           (unit >= 0x2000 && unit <= 0x200A) || unit == 0x2028 || unit == 0x2029 || unit == 0x202F || unit == 0x205F ||
           unit == 0x3000;
}

bool IsOnlyWhiteSpace(TextView value) noexcept {
    // An empty text also gives true, so callers can use this as a test for blank.
    return std::all_of(value.begin(), value.end(), IsUnicodeWhiteSpace);
}

} // namespace Korvane::Pallox::Core::Base
