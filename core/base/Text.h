#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Korvane::Pallox::Core::Base {

// Protocol texts are UTF-16 so that lengths and code units are exact; UTF-8 exists only at the edges
// (JSON bytes, console, files).
using Text = std::u16string;
using TextView = std::u16string_view;

// Thrown when bytes that must be UTF-8 are not.
class InvalidUtf8Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Strict decoding: overlong forms, surrogates and values above U+10FFFF are refused.
[[nodiscard]] Text Utf16FromUtf8(std::string_view utf8);
// A lone surrogate is written as U+FFFD, since UTF-8 cannot carry it.
[[nodiscard]] std::string Utf8FromUtf16(TextView utf16);
// Whether two texts are equal when the ASCII letters A to Z and a to z count as the same.
[[nodiscard]] bool EqualsIgnoringAsciiCase(TextView left, TextView right) noexcept;
// The UTF-16 code units of one code point (at most U+10FFFF): the first Count of Units.
struct Utf16Units {
    std::array<char16_t, 2> Units;
    std::size_t Count;
};
[[nodiscard]] Utf16Units EncodeUtf16(char32_t codePoint) noexcept;
void AppendUtf16(Text& out, char32_t codePoint);
// Appends one code point (at most U+10FFFF, not a surrogate) in UTF-8.
void AppendUtf8(std::string& out, char32_t codePoint);

} // namespace Korvane::Pallox::Core::Base
