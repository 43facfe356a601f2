#include "core/json/JsonEscaping.h"

#include "core/json/JsonStrings.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace Korvane::Pallox::Core::Json {

namespace {

constexpr std::string_view EscapedPrintables = "\"&'+<>\\`";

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
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += HexDigits[(static_cast<unsigned>(unit) >> static_cast<unsigned>(shift)) & 0xFU];
    }
}

void AppendEscaped(std::string& out, char16_t unit) {
    if (IsWrittenAsIs(unit)) {
        out += static_cast<char>(unit);
    } else if (const std::string_view escape = ShortEscape(unit); !escape.empty()) {
        out += escape;
    } else {
        AppendUnicodeEscape(out, unit);
    }
}

} // namespace

void AppendJsonString(std::string& out, Base::TextView text) {
    out += '"';
    for (const char16_t unit : text) {
        AppendEscaped(out, unit);
    }
    out += '"';
}

void AppendJsonString(std::string& out, std::string_view jsonString) {
    out += '"';
    std::span<const std::uint8_t> rest(reinterpret_cast<const std::uint8_t*>(jsonString.data()), jsonString.size());
    while (!rest.empty()) {
        const Base::Utf8Step step = DecodeJsonStringStep(rest);
        const Base::Utf16Units units = Base::EncodeUtf16(step.CodePoint);
        for (std::size_t index = 0; index < units.Count; ++index) {
            AppendEscaped(out, units.Units[index]);
        }
        rest = rest.subspan(step.Length);
    }
    out += '"';
}

} // namespace Korvane::Pallox::Core::Json
