#pragma once

#include "core/base/Text.h"

#include <optional>
#include <span>

namespace Korvane::Pallox::Cli {

// One key/value pair the build embeds in the executable.
struct BuildMetadataPair {
    Core::Base::TextView Key;
    std::optional<Core::Base::TextView> Value;
};

// The pairs of this build, in order. BuildMetadata.cpp defines them from the build's settings; a test
// program that links a definition of its own gets that one instead.
[[nodiscard]] std::span<const BuildMetadataPair> EmbeddedBuildMetadata() noexcept;

} // namespace Korvane::Pallox::Cli
