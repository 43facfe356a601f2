#include "cli/BuildInfo.h"
#include "cli/CliUsageException.h"

#include <array>
#include <gtest/gtest.h>

namespace Korvane::Pallox::Cli {
namespace {

using Core::Base::Text;

TEST(BuildInfo, ReadsTheFirstPairWithTheExactKeyTrimmed) {
    const std::array<BuildMetadataPair, 5> metadata{{
        {u"Korvane.ChromeStoreExtensionId", u"  \u00A0abc\t"},
        {u"Korvane.ChromeStoreExtensionId", u"second"},
        {u"Korvane.EdgeStoreExtensionId", u"   "},
        {u"Korvane.Absent", std::nullopt},
        {u"korvane.lower", u"x"},
    }};
    EXPECT_EQ(BuildInfo::ReadMetadata(metadata, u"Korvane.ChromeStoreExtensionId"), u"abc");
    EXPECT_EQ(BuildInfo::ReadMetadata(metadata, u"Korvane.EdgeStoreExtensionId"), u"");
    EXPECT_EQ(BuildInfo::ReadMetadata(metadata, u"Korvane.Absent"), u"");
    EXPECT_EQ(BuildInfo::ReadMetadata(metadata, u"Korvane.Lower"), u"");
    EXPECT_EQ(BuildInfo::ReadMetadata(metadata, u"Korvane.Missing"), u"");
}

TEST(BuildInfo, ResolvesStoreIdsThenExtraIdsWithoutRepeats) {
    const std::vector<Text> store{u"aaaa", u"bbbb"};
    EXPECT_EQ(BuildInfo::ResolveChromiumExtensionIds(store, {u"cccc", u"bbbb", u"", u"cccc", u""}),
              (std::vector<Text>{u"aaaa", u"bbbb", u"cccc", u""}));
    EXPECT_EQ(BuildInfo::ResolveChromiumExtensionIds({}, {u"dddd"}), (std::vector<Text>{u"dddd"}));
}

TEST(BuildInfo, WithoutAnyIdIsAUsageErrorNamingTheBuildOptions) {
    try {
        (void)BuildInfo::ResolveChromiumExtensionIds({}, {});
        ADD_FAILURE() << "resolved without ids";
    } catch (const CliUsageException& refusal) {
        EXPECT_EQ(refusal.Message(),
                  "o canal de produção precisa dos IDs das extensões publicadas: compile com "
                  "-DKORVANE_CHROME_STORE_EXTENSION_ID=\u2026 -DKORVANE_EDGE_STORE_EXTENSION_ID=\u2026 "
                  "(no CI: vars.CHROME_STORE_EXTENSION_ID e vars.EDGE_STORE_EXTENSION_ID) "
                  "ou passe --chrome-extension-id/--edge-extension-id");
    }
}

} // namespace
} // namespace Korvane::Pallox::Cli
