#pragma once

#include "core/base/Text.h"

#include <string>
#include <string_view>

namespace Korvane::Pallox::Remote {

// A text the server chose, as the console may show it: every character that could break the line, move
// the cursor, ring the bell or reorder what the user reads becomes U+FFFD, so an answer cannot forge or
// erase the lines the user relies on. Request bodies keep the texts as read; only what is shown passes here.
[[nodiscard]] Core::Base::Text ConsoleSafe(Core::Base::TextView serverText);
// The same for UTF-8 bound for an error message; bytes that are not UTF-8 become U+FFFD as well.
[[nodiscard]] std::string ConsoleSafeUtf8(std::string_view serverText);

} // namespace Korvane::Pallox::Remote
