#pragma once

#include "core/base/LossyUtf8.h"
#include "core/base/Text.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Korvane::Pallox::Core::Json {

// How the room holds a string's text: UTF-8, except that a lone surrogate, which a UTF-16 text or an escape
// read lossily may hold, takes the three bytes that UTF-8's pattern gives its code unit. So any UTF-16 text
// goes in and comes back out unchanged, and two strings are equal exactly when their UTF-16 texts are.

[[nodiscard]] constexpr bool IsHighSurrogate(char32_t unit) noexcept {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
[[nodiscard]] constexpr bool IsLowSurrogate(char32_t unit) noexcept {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
// The code point of a surrogate pair.
[[nodiscard]] constexpr char32_t CodePointOfPair(char32_t high, char32_t low) noexcept {
    return 0x10000 + ((high - 0xD800U) << 10U) + (low - 0xDC00U);
}

[[nodiscard]] std::string JsonStringOf(Base::TextView text);
// Bytes that are neither UTF-8 nor a lone surrogate read as U+FFFD, once for each ill-formed sequence.
[[nodiscard]] Base::Text TextOfJsonString(std::string_view bytes);

// Appends one UTF-16 code unit; a low surrogate right after a lone high one joins it into one code point.
void AppendCodeUnit(std::string& out, char16_t unit);

// The first character of a string's bytes (not empty): a code point, a lone surrogate's code unit, or
// U+FFFD for an ill-formed sequence, with the number of bytes it takes.
[[nodiscard]] Base::Utf8Step DecodeJsonStringStep(std::span<const std::uint8_t> bytes) noexcept;

} // namespace Korvane::Pallox::Core::Json
