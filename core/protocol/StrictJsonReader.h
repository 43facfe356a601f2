#pragma once

#include "core/protocol/Messages.h"

#include <cstdint>
#include <span>

namespace Korvane::Pallox::Core::Protocol {

// Parses exactly one JSON value of UTF-8 text: no byte-order mark, comments, trailing commas or trailing
// data, at most 64 levels deep, no member name twice in one object, strings valid Unicode.
// Throws JsonFormatException.
[[nodiscard]] JsonElement ParseStrictJson(std::span<const std::uint8_t> utf8);

} // namespace Korvane::Pallox::Core::Protocol
