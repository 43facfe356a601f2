#pragma once

#include "core/protocol/JsonElement.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace Korvane::Pallox::Core::Protocol {

// Objects and arrays nested together; the outermost value is level 1.
inline constexpr std::size_t MaxJsonDepth = 64;

// Parses exactly one JSON value of UTF-8 text, every byte of it: white space around the value and nothing
// else, no byte-order mark, comments or trailing commas, at most MaxJsonDepth levels deep, no member name
// twice in one object, strings well-formed Unicode. Numbers keep their text. Throws JsonFormatException.
[[nodiscard]] JsonElement ParseStrictJson(std::span<const std::uint8_t> utf8);

} // namespace Korvane::Pallox::Core::Protocol
