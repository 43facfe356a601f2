// The build metadata of the test variant of korvane-pallox.exe that has store ids built in; linked in
// place of the build's own, which the linker then leaves out. The Chrome id carries blanks the reader trims.
#include "cli/BuildMetadata.h"

#include <array>

namespace Korvane::Pallox::Cli {

std::span<const BuildMetadataPair> EmbeddedBuildMetadata() noexcept {
    static constexpr std::array<BuildMetadataPair, 2> Pairs{{
        {u"Korvane.ChromeStoreExtensionId", u"  abcdefghijklmnopabcdefghijklmnop "},
        {u"Korvane.EdgeStoreExtensionId", u"ponmlkjihgfedcbaponmlkjihgfedcba"},
    }};
    return Pairs;
}

} // namespace Korvane::Pallox::Cli
