#pragma once

#include "core/base/Text.h"

#include <cstdint>
#include <optional>

namespace Korvane::Pallox::Remote {

// Only the digits 0 to 9 (at least one, leading zeros allowed) with a value that fits 64 signed bits;
// none for anything else.
[[nodiscard]] std::optional<std::int64_t> ParseDocumentNumber(Core::Base::TextView text) noexcept;

// A 32-bit signed integer in invariant notation: white space (tab to carriage return, blank) around an
// optional "+" or "-" and decimal digits. Another form is a FormatException, a value beyond the range an
// OverflowException.
[[nodiscard]] std::int32_t ParseInt32(Core::Base::TextView text);

} // namespace Korvane::Pallox::Remote
