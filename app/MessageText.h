#pragma once

#include "core/base/Text.h"

#include <string_view>

namespace Korvane::Pallox::App {

// An error message as the user reads it. Messages are UTF-8, but one that embeds a platform's own text
// may not be: each byte that does not start a valid sequence becomes U+FFFD instead of failing the report.
[[nodiscard]] Core::Base::Text TextFromMessage(std::string_view utf8);

} // namespace Korvane::Pallox::App
