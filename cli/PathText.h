#pragma once

#include "core/base/Text.h"

#include <filesystem>

namespace Korvane::Pallox::Cli {

// The path a command names, from its UTF-16 text: unit for unit where paths are UTF-16 (Windows), so a
// name with an unpaired surrogate, which NTFS allows, reaches the platform as it is.
[[nodiscard]] std::filesystem::path PathFromText(Core::Base::TextView text);

// A path's text, the other way round.
[[nodiscard]] Core::Base::Text TextFromPath(const std::filesystem::path& path);

// The path as a message may show it: an unpaired surrogate becomes U+FFFD, which the library's own
// conversion refuses to do.
[[nodiscard]] std::filesystem::path ShownPath(const std::filesystem::path& path);

} // namespace Korvane::Pallox::Cli
