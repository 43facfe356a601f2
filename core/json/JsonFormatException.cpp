/*
 * Swaps unprintable bytes one for one in a copy, catching 0x80 and up whether char is signed or
 * not.
 */
#include "core/json/JsonFormatException.h"

#include <algorithm>

namespace Korvane::Pallox::Core::Json {

std::string PrintableForDescription(std::string_view raw) {
    std::string out(raw);
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c < 0x20 || c > 0x7E; }, '?');
    return out;
}

} // namespace Korvane::Pallox::Core::Json
