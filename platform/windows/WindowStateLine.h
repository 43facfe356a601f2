#pragma once

#include "core/base/Text.h"

#include <cstdint>
#include <string>

// The diagnostic line that tells how a prompt window came up: its owner, its extended style and whether
// it got the foreground.
namespace Korvane::Pallox::Platform::Windows::WindowStateLine {

// One UTF-8 line with the "korvane-pallox: " prefix and a final line feed.
[[nodiscard]] std::string Format(Core::Base::TextView name, std::uint64_t owner, std::uint32_t exStyle, bool granted);

} // namespace Korvane::Pallox::Platform::Windows::WindowStateLine
