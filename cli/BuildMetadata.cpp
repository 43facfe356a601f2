#include "cli/BuildMetadata.h"

#include <array>

// The build passes both values (empty when not configured).
#ifndef KORVANE_CHROME_STORE_EXTENSION_ID
#error "KORVANE_CHROME_STORE_EXTENSION_ID is set by the build"
#endif
#ifndef KORVANE_EDGE_STORE_EXTENSION_ID
#error "KORVANE_EDGE_STORE_EXTENSION_ID is set by the build"
#endif

namespace Korvane::Pallox::Cli {

std::span<const BuildMetadataPair> EmbeddedBuildMetadata() noexcept {
    static constexpr std::array<BuildMetadataPair, 2> Pairs{{
        {u"Korvane.ChromeStoreExtensionId", KORVANE_CHROME_STORE_EXTENSION_ID},
        {u"Korvane.EdgeStoreExtensionId", KORVANE_EDGE_STORE_EXTENSION_ID},
    }};
    return Pairs;
}

} // namespace Korvane::Pallox::Cli
