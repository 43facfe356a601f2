#pragma once

#include "core/base/Text.h"

#include <string>

namespace Korvane::Pallox::Core::Protocol {

// Appends `text` as a quoted JSON string of printable ASCII only: the characters that could change
// meaning inside a page (" & ' + < > `) and everything outside printable ASCII are written as \uXXXX of
// their UTF-16 code units, so a surrogate pair becomes two escapes.
void AppendJsonString(std::string& out, Base::TextView text);

} // namespace Korvane::Pallox::Core::Protocol
