#pragma once

#include "core/base/Text.h"

namespace Korvane::Pallox::Core::Base {

// Characters that could break a line or reorder what the user reads in a prompt: C0/C1 controls, DEL,
// the bidirectional marks, embeddings, overrides and isolates, and the line and paragraph separators.
class TextSafety {
public:
    [[nodiscard]] static bool IsUnsafeChar(char16_t unit) noexcept;
    [[nodiscard]] static bool ContainsUnsafeChar(TextView value) noexcept;
    // Same length as the input, each unsafe unit replaced by U+FFFD.
    [[nodiscard]] static Text Sanitize(TextView value);
};

} // namespace Korvane::Pallox::Core::Base
