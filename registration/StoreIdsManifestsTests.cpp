#include "cli/BuildMetadata.h"
#include "cli/testing/StringTextWriter.h"
#include "registration/CliCommands.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

// This test program embeds store ids of its own in place of the build's empty ones.
namespace Korvane::Pallox::Cli {

std::span<const BuildMetadataPair> EmbeddedBuildMetadata() noexcept {
    static constexpr std::array<BuildMetadataPair, 2> Pairs{{
        {u"Korvane.ChromeStoreExtensionId", u"cccccccccccccccccccccccccccccccc"},
        {u"Korvane.EdgeStoreExtensionId", u"eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee"},
    }};
    return Pairs;
}

} // namespace Korvane::Pallox::Cli

namespace Korvane::Pallox::Registration {
namespace {

namespace fs = std::filesystem;

TEST(StoreIdsManifests, StoreIdsLeadTheAllowedOriginsAndSufficeAlone) {
    const fs::path out = fs::temp_directory_path() / "korvane-manifests-store-ids";
    // A folder left by an interrupted run could otherwise let a stale manifest pass for new
    // output.
    fs::remove_all(out);
    const auto origins = [&](std::vector<Text> extraArgs) {
        std::vector<Text> args{u"--out", out.u16string()};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        Cli::Testing::StringTextWriter written;
        EXPECT_EQ(CliCommands::Manifests(args, written), 0);
        std::ifstream file(out / "pt.korvane.pallox.chromium.json", std::ios::binary);
        const std::string json{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        // With no bracket in the file, find gives npos and substr throws, so a missing manifest
        // fails the test too.
        return json.substr(json.find('['));
    };
    EXPECT_EQ(origins({}), "[\r\n    \"chrome-extension://cccccccccccccccccccccccccccccccc/\",\r\n"
                           "    \"chrome-extension://eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee/\"\r\n  ]\r\n}");
    // The Edge id repeats an embedded one and is listed once, in its embedded place; only the new
    // id is added, after both.
    EXPECT_EQ(origins({u"--edge-extension-id", u"eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee", u"--chrome-extension-id",
                       u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}),
              "[\r\n    \"chrome-extension://cccccccccccccccccccccccccccccccc/\",\r\n"
              "    \"chrome-extension://eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee/\",\r\n"
              "    \"chrome-extension://aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa/\"\r\n  ]\r\n}");
    fs::remove_all(out);
}

} // namespace
} // namespace Korvane::Pallox::Registration
