#pragma once

#include "core/base/Text.h"

#include <optional>

namespace Korvane::Pallox::Core::Host {

// "pt" when the page sent none; two letters 'a' to 'z' as they are; anything else is
// "ERR_INVALID_ARGUMENT" "lang must be an ISO 639-1 code.".
[[nodiscard]] Base::Text NormalizeLang(const std::optional<Base::Text>& lang);

} // namespace Korvane::Pallox::Core::Host
