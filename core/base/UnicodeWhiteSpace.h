#pragma once

#include "core/base/Text.h"

namespace Korvane::Pallox::Core::Base {

// Unicode white space: the space separators, the line and paragraph separators, and the controls
// U+0009 to U+000D and U+0085.
[[nodiscard]] bool IsUnicodeWhiteSpace(char16_t unit) noexcept;
[[nodiscard]] bool IsOnlyWhiteSpace(TextView value) noexcept;

} // namespace Korvane::Pallox::Core::Base
