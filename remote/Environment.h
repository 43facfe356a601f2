#pragma once

#include "core/protocol/Text.h"

#include <optional>

namespace Korvane::Pallox::Remote {

// The value of a variable of the process environment; none when it is not set.
[[nodiscard]] std::optional<Core::Protocol::Text> EnvironmentVariable(const Core::Protocol::Text& name);

} // namespace Korvane::Pallox::Remote
