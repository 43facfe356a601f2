#pragma once

#include "core/json/JsonCursor.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Korvane::Pallox::Core::Json {

// The scalar tokens of JSON, each read from the cursor's current byte on. Refusals are JsonFormatException.

// How the bytes and escapes of a string are read.
enum class StringDecoding : std::uint8_t {
    // Raw bytes must be well-formed UTF-8 and escapes must not leave a surrogate unpaired, so the result
    // always is UTF-8.
    Strict,
    // Each ill-formed sequence of raw bytes reads as U+FFFD, as Base::DecodeUtf8Lossy reads it, and an escape
    // of a lone surrogate keeps its code unit (JsonStrings.h).
    Lossy,
};

// A string from its opening quote: the unescaped text.
[[nodiscard]] std::string ScanString(JsonCursor& cursor, StringDecoding decoding);

// A number in the JSON grammar, returned as its own text and never converted, so no size is out of range.
[[nodiscard]] std::string ScanNumber(JsonCursor& cursor);

// Exactly the bytes of `word` ("true", "false" or "null").
void ScanLiteral(JsonCursor& cursor, std::string_view word);

// Whether the whole text is one number in the JSON grammar.
[[nodiscard]] bool IsJsonNumber(std::string_view text) noexcept;

} // namespace Korvane::Pallox::Core::Json
