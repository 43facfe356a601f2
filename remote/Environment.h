#pragma once

#include "core/base/Text.h"

#include <optional>

namespace Korvane::Pallox::Remote {

// The value of a variable of the process environment; none when it is not set.
[[nodiscard]] std::optional<Core::Base::Text> EnvironmentVariable(const Core::Base::Text& name);

} // namespace Korvane::Pallox::Remote
