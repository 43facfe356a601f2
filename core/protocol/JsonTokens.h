#pragma once

#include "core/protocol/JsonCursor.h"

#include <string>
#include <string_view>

namespace Korvane::Pallox::Core::Protocol {

// The scalar tokens of JSON, each read from the cursor's current byte on. Refusals are JsonFormatException.

// A string from its opening quote: the unescaped text as UTF-8. Raw bytes must be well-formed UTF-8 and
// escapes must not leave a surrogate unpaired, so the result always is.
[[nodiscard]] std::string ScanString(JsonCursor& cursor);

// A number in the JSON grammar, returned as its own text and never converted, so no size is out of range.
[[nodiscard]] std::string ScanNumber(JsonCursor& cursor);

// Exactly the bytes of `word` ("true", "false" or "null").
void ScanLiteral(JsonCursor& cursor, std::string_view word);

} // namespace Korvane::Pallox::Core::Protocol
