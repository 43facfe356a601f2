#pragma once

#include "core/base/Text.h"

#include <string>
#include <string_view>

namespace Korvane::Pallox::Core::Json {

// Appends `text` as a quoted JSON string of printable ASCII only: the characters that could change
// meaning inside a page (" & ' + < > `) and everything outside printable ASCII are written as \uXXXX of
// their UTF-16 code units, so a surrogate pair becomes two escapes.
void AppendJsonString(std::string& out, Base::TextView text);
// The same for the bytes of a string of the room (JsonStrings.h): the escapes of the UTF-16 text they hold.
void AppendJsonString(std::string& out, std::string_view jsonString);

} // namespace Korvane::Pallox::Core::Json
