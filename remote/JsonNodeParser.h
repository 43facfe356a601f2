#pragma once

#include "core/base/Text.h"
#include "remote/JsonNode.h"

#include <cstddef>
#include <optional>
#include <stdexcept>

namespace Korvane::Pallox::Remote {

// The deepest nesting of objects and arrays a parsed text may have; the outermost value is level 1.
inline constexpr std::size_t MaxJsonDepth = 64;
// The most values one parsed text may hold.
inline constexpr std::size_t MaxJsonValues = std::size_t{512} * 1024;

// A text holding more than MaxJsonValues values. Each value costs about 120 bytes in the tree, whatever
// its text: "[0,0,...]" of 16 MiB would take a gigabyte, while this bound keeps a tree near 64 MB.
class JsonTooLargeException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses exactly one JSON value (RFC 8259: no comments, no trailing commas, nothing but white space
// around it), at most MaxJsonDepth levels deep. Gives none when the text is not such a value, also when
// an object names a member twice, since a repeated name leaves its value ambiguous. Strings keep their
// UTF-16 code units as escaped, numbers their tokens. Raises JsonTooLargeException as soon as the text
// has given more than MaxJsonValues values (objects, arrays and every element and member value count).
[[nodiscard]] std::optional<JsonNode> ParseJsonNode(Core::Base::TextView text);

} // namespace Korvane::Pallox::Remote
