/*
 * Writes text as quoted JSON in printable ASCII, from UTF-16 units or from the bytes of a stored
 * string. Both forms use the same test for characters that stay as they are and the same escapes,
 * so the same text gives the same output. The byte form copies plain runs whole and decodes what
 * is not ASCII into UTF-16 units before escaping it.
 */
#include "core/json/JsonEscaping.h"

#include "core/json/JsonStrings.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace Korvane::Pallox::Core::Json {

namespace {

constexpr std::string_view EscapedPrintables = "\"&'+<>\\`";

bool IsWrittenAsIs(char16_t unit) {
    // The range test must come before the cast: U+0141 cut to one byte would pass for 'A' (0x41).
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
    // Takes four bits at a time from the top, so 0x00E9 gives 0, 0, E, 9.
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += HexDigits[(static_cast<unsigned>(unit) >> static_cast<unsigned>(shift)) & 0xFU];
    }
}

// A unit that is not written as it is.
void AppendEscape(std::string& out, char16_t unit) {
    if (const std::string_view escape = ShortEscape(unit); !escape.empty()) {
        out += escape;
    } else {
        AppendUnicodeEscape(out, unit);
    }
}

} // namespace

void AppendJsonString(std::string& out, Base::TextView text) {
    out += '"';
    for (const char16_t unit : text) {
        if (IsWrittenAsIs(unit)) {
            out += static_cast<char>(unit);
        } else {
            AppendEscape(out, unit);
        }
    }
    out += '"';
}

void AppendJsonString(std::string& out, std::string_view jsonString) {
    out += '"';
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(jsonString.data()),
                                              jsonString.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        // What is written as it is goes in one piece.
        const std::size_t start = at;
        while (at < bytes.size() && IsWrittenAsIs(bytes[at])) {
            ++at;
        }
        out.append(jsonString.substr(start, at - start));
        // The run may have reached the end, where bytes[at] would read past the span.
        if (at == bytes.size()) {
            break;
        }
        if (bytes[at] < 0x80) {
            AppendEscape(out, bytes[at]);
            ++at;
            continue;
        }
        const Base::Utf8Step step = DecodeJsonStringStep(bytes.subspan(at));
        const Base::Utf16Units units = Base::EncodeUtf16(step.CodePoint);
        for (std::size_t index = 0; index < units.Count; ++index) {
            AppendUnicodeEscape(out, units.Units[index]);
        }
        at += step.Length;
    }
    out += '"';
}

} // namespace Korvane::Pallox::Core::Json
