#pragma once

#include "core/protocol/Text.h"

#include <optional>

namespace Korvane::Pallox::Core::Host {

// "pt" when the page sent none; two letters 'a' to 'z' as they are; anything else is
// "ERR_INVALID_ARGUMENT" "lang must be an ISO 639-1 code.".
[[nodiscard]] Protocol::Text NormalizeLang(const std::optional<Protocol::Text>& lang);

} // namespace Korvane::Pallox::Core::Host
