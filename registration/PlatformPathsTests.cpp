#include "registration/PlatformPaths.h"

#include <gtest/gtest.h>

namespace Korvane::Pallox::Registration {
namespace {

TEST(PlatformPaths, JoinsWithThePlatformsSeparatorWhateverTheBuild) {
    struct Case {
        HostPlatform platform;
        TextView folder;
        std::initializer_list<TextView> parts;
        TextView joined;
    };
    const Case cases[] = {
        {HostPlatform::Windows, u"C:\\Users\\ana", {u"Korvane", u"Pallox"}, u"C:\\Users\\ana\\Korvane\\Pallox"},
        {HostPlatform::Windows, u"C:\\", {u"a"}, u"C:\\a"},
        {HostPlatform::Windows, u"D:/data/", {u"a"}, u"D:/data/a"},
        // The drive's current folder, not its root; a drive-relative folder is a folder like any other.
        {HostPlatform::Windows, u"C:", {u"a", u"b"}, u"C:a\\b"},
        {HostPlatform::Windows, u"Z:out", {u"a"}, u"Z:out\\a"},
        {HostPlatform::Linux, u"odd:", {u"a"}, u"odd:/a"},
        {HostPlatform::MacOS,
         u"/Users/ana",
         {u"Library", u"Application Support"},
         u"/Users/ana/Library/Application Support"},
        {HostPlatform::Linux, u"/home/ana/", {u".config"}, u"/home/ana/.config"},
        // A backslash is an ordinary character in a Unix name.
        {HostPlatform::Linux, u"odd\\", {u"a"}, u"odd\\/a"},
        {HostPlatform::Linux, u"", {u"a", u"b"}, u"a/b"},
        {HostPlatform::Windows, u"out", {}, u"out"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(PlatformPaths::Join(test.platform, test.folder, test.parts), test.joined);
    }
}

} // namespace
} // namespace Korvane::Pallox::Registration
