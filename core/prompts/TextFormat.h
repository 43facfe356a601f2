#pragma once

#include "core/protocol/Text.h"

#include <cstdint>
#include <initializer_list>

namespace Korvane::Pallox::Core::Prompts {

// Fills prompt texts the same way on every machine, whatever the system's culture.
class TextFormat {
public:
    // Replaces each "{0}", "{1}", ... with that argument, verbatim; every other character is kept.
    [[nodiscard]] static Protocol::Text Format(Protocol::TextView pattern,
                                               std::initializer_list<Protocol::TextView> arguments);
    // Plain decimal digits, no grouping, a minus sign for negative values.
    [[nodiscard]] static Protocol::Text Decimal(std::int64_t value);
};

} // namespace Korvane::Pallox::Core::Prompts
