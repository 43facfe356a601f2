#pragma once

#include "remote/JsonNode.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace Korvane::Pallox::Remote {

// How much of a body that is not JSON is kept, in UTF-16 code units.
inline constexpr std::size_t NonJsonTextKept = 500;

// The JSON node of a decoded response body: its bytes read as UTF-8 (a leading byte-order mark dropped,
// ill-formed bytes as U+FFFD), none when that text is empty or white space or the JSON literal null;
// a body that is not JSON gives a string holding its first NonJsonTextKept code units, never half of a
// surrogate pair. A body of more than MaxJsonValues values raises JsonTooLargeException (JsonNodeParser.h).
[[nodiscard]] std::optional<JsonNode> ReadResponseNode(std::string_view body);

} // namespace Korvane::Pallox::Remote
