#pragma once

#include "core/base/Text.h"

namespace Korvane::Pallox::Remote {

// A new random (version 4) GUID: 32 lower-case hexadecimal digits in groups of 8, 4, 4, 4 and 12 joined
// by hyphens.
[[nodiscard]] Core::Base::Text NewJobId();

} // namespace Korvane::Pallox::Remote
