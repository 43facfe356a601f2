#pragma once

#include "remote/JsonNode.h"

#include <string>

namespace Korvane::Pallox::Remote {

// The compact JSON text of a node: no white space, members in order, numbers as their tokens, and
// strings in the system's escaping (every non-ASCII and HTML-sensitive character as \uXXXX), so the
// text is printable ASCII.
[[nodiscard]] std::string ToCompactJson(const JsonNode& node);

} // namespace Korvane::Pallox::Remote
