/*
 * Checks how BuildInfo resolves store ids when both stores have the same one, using metadata
 * defined here.
 */
#include "cli/BuildInfo.h"

#include <array>
#include <gtest/gtest.h>

// This test program embeds metadata of its own in place of the build's.
namespace Korvane::Pallox::Cli {

std::span<const BuildMetadataPair> EmbeddedBuildMetadata() noexcept {
    // Static, because the returned span only points at the pairs. The spaces around the first id
    // must be trimmed before the two compare equal.
    static constexpr std::array<BuildMetadataPair, 2> Pairs{{
        {u"Korvane.ChromeStoreExtensionId", u" abcdefghijklmnopabcdefghijklmnop "},
        {u"Korvane.EdgeStoreExtensionId", u"abcdefghijklmnopabcdefghijklmnop"},
    }};
    return Pairs;
}

namespace {

using Core::Base::Text;

TEST(StoreIds, EqualStoreIdsCountOnceAndLeadTheResolvedList) {
    const Text id = u"abcdefghijklmnopabcdefghijklmnop";
    EXPECT_EQ(BuildInfo::ChromeStoreExtensionId(), id);
    EXPECT_EQ(BuildInfo::StoreExtensionIds(), std::vector<Text>{id});
    // The id is also in the given list, yet appears once, ahead of pppp.
    EXPECT_EQ(BuildInfo::ResolveChromiumExtensionIds(std::vector<Text>{u"pppp", id}), (std::vector<Text>{id, u"pppp"}));
}

} // namespace
} // namespace Korvane::Pallox::Cli
