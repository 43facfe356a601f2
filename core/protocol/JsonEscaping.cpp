/*
 * Turns UTF-16 text into a quoted JSON string one code unit at a time: plain printable units are
 * copied, those known to ShortEscape get their two-character form, and the rest are written as
 * four hex digits.
 */
#include "core/protocol/JsonEscaping.h"

#include <string_view>

namespace Korvane::Pallox::Core::Protocol {

namespace {

constexpr std::string_view EscapedPrintables = "\"&'+<>\\`";

// The range test comes first, so the cast to char loses no bits; 0x7F lies outside it and is
// escaped.
bool IsWrittenAsIs(char16_t unit) {
    return unit >= 0x20 && unit <= 0x7E && EscapedPrintables.find(static_cast<char>(unit)) == std::string_view::npos;
}

std::string_view ShortEscape(char16_t unit) {
    switch (unit) {
    case u'\\':
        return "\\\\";
    case u'\n':
        return "\\n";
    case u'\r':
        return "\\r";
    case u'\t':
        return "\\t";
    case u'\b':
        return "\\b";
    case u'\f':
        return "\\f";
    default:
        return {};
    }
}

void AppendUnicodeEscape(std::string& out, char16_t unit) {
    constexpr std::string_view HexDigits = "0123456789ABCDEF";
    out += "\\u";
    // Highest four bits first: 0x00E9 gives 0, 0, E, 9.
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += HexDigits[(static_cast<unsigned>(unit) >> static_cast<unsigned>(shift)) & 0xFU];
    }
}

} // namespace

void AppendJsonString(std::string& out, Base::TextView text) {
    out += '"';
    for (const char16_t unit : text) {
        if (IsWrittenAsIs(unit)) {
            out += static_cast<char>(unit);
        } else if (const std::string_view escape = ShortEscape(unit); !escape.empty()) {
            out += escape;
        } else {
            AppendUnicodeEscape(out, unit);
        }
    }
    out += '"';
}

} // namespace Korvane::Pallox::Core::Protocol
