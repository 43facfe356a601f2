/*
 * Finds or replaces UTF-16 units that could disturb displayed text, with IsUnsafeChar as the
 * single rule behind both operations.
 */
#include "core/base/TextSafety.h"

#include <algorithm>

namespace Korvane::Pallox::Core::Base {

// Testing single units is enough, as none of these ranges includes surrogates, so pairs stay
// whole.
bool TextSafety::IsUnsafeChar(char16_t unit) noexcept {
    return unit <= 0x001F || (unit >= 0x007F && unit <= 0x009F) || unit == 0x061C || unit == 0x200E || unit == 0x200F ||
           (unit >= 0x202A && unit <= 0x202E) || (unit >= 0x2066 && unit <= 0x2069) || unit == 0x2028 || unit == 0x2029;
}

bool TextSafety::ContainsUnsafeChar(TextView value) noexcept {
    return std::any_of(value.begin(), value.end(), IsUnsafeChar);
}

Text TextSafety::Sanitize(TextView value) {
    Text result;
    result.reserve(value.size());
    for (const char16_t unit : value) {
        // U+FFFD is not itself unsafe, so sanitizing a text twice changes nothing more.
        result.push_back(IsUnsafeChar(unit) ? u'\uFFFD' : unit);
    }
    return result;
}

} // namespace Korvane::Pallox::Core::Base
