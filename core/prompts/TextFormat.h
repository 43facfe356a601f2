#pragma once

#include "core/base/Text.h"

#include <cstdint>
#include <initializer_list>

// Fills prompt texts the same way on every machine, whatever the system's culture.
namespace Korvane::Pallox::Core::Prompts::TextFormat {

// Replaces each "{0}", "{1}", ... with that argument, verbatim; every other character is kept.
[[nodiscard]] Base::Text Format(Base::TextView pattern, std::initializer_list<Base::TextView> arguments);
// Plain decimal digits, no grouping, a minus sign for negative values.
[[nodiscard]] Base::Text Decimal(std::int64_t value);

} // namespace Korvane::Pallox::Core::Prompts::TextFormat
