#pragma once

#include "core/protocol/Text.h"
#include "remote/JsonNode.h"

#include <cstddef>
#include <optional>

namespace Korvane::Pallox::Remote {

// The deepest nesting of objects and arrays a parsed text may have; the outermost value is level 1.
inline constexpr std::size_t MaxJsonDepth = 64;

// Parses exactly one JSON value (RFC 8259: no comments, no trailing commas, nothing but white space
// around it), at most MaxJsonDepth levels deep. Gives none when the text is not such a value, also when
// an object names a member twice, since a repeated name leaves its value ambiguous. Strings keep their
// UTF-16 code units as escaped, numbers their tokens.
[[nodiscard]] std::optional<JsonNode> ParseJsonNode(Core::Protocol::TextView text);

} // namespace Korvane::Pallox::Remote
