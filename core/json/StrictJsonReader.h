#pragma once

#include "core/json/JsonElement.h"
#include "core/json/JsonTokens.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

namespace Korvane::Pallox::Core::Json {

// Objects and arrays nested together; the outermost value is level 1.
inline constexpr std::size_t MaxJsonDepth = 64;

// What may differ between the texts the system reads. The defaults are the wire's: no byte-order mark,
// strict strings and no bound on the number of values.
struct JsonReaderSettings {
    // A byte-order mark at the start is skipped rather than refused.
    bool SkipByteOrderMark = false;
    StringDecoding Strings = StringDecoding::Strict;
    // The most values the text may hold (objects, arrays and every element and member value count), beyond
    // which JsonTooLargeException is raised while reading, before the value is built.
    std::size_t MaxValues = std::numeric_limits<std::size_t>::max();
};

// Parses exactly one JSON value of UTF-8 text, every byte of it: white space around the value and nothing
// else, no comments or trailing commas, at most MaxJsonDepth levels deep, no member name twice in one
// object (compared after unescaping). Numbers keep their text. Throws JsonFormatException, or
// JsonTooLargeException for more values than the settings allow.
[[nodiscard]] JsonElement ParseStrictJson(std::span<const std::uint8_t> utf8, const JsonReaderSettings& settings = {});

} // namespace Korvane::Pallox::Core::Json
