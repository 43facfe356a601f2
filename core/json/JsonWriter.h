#pragma once

#include "core/json/JsonElement.h"

#include <string>

namespace Korvane::Pallox::Core::Json {

// The text of a value: members in order, numbers as their text and strings in the system's escaping
// (JsonEscaping.h), so that the text is printable ASCII.

// No white space at all.
[[nodiscard]] std::string ToCompactJson(const JsonElement& value);

// The manifests' layout: each member and element on a line of its own, indented by two blanks per level,
// a blank after each name's colon, lines joined by CR LF and no line end after the last; an empty object
// or array stays on its line as "{}" or "[]".
[[nodiscard]] std::string ToIndentedJson(const JsonElement& value);

} // namespace Korvane::Pallox::Core::Json
