#include "core/base/ArgumentErrors.h"
#include "registration/NativeHostRegistration.h"

#include <functional>
#include <gtest/gtest.h>

namespace Korvane::Pallox::Registration {
namespace {

using Core::Base::ArgumentException;

// Runs through the letters a to p twice, so every permitted letter occurs in a valid id.
constexpr const char16_t* IdA = u"abcdefghijklmnopabcdefghijklmnop";
// Sorts after IdA. Passing it first shows that ids keep the order given and are not sorted.
constexpr const char16_t* IdB = u"ppppppppppppppppaaaaaaaaaaaaaaaa";

// The lines of a manifest joined as the manifests join them.
Text Lines(std::initializer_list<TextView> lines) {
    Text text;
    for (const TextView line : lines) {
        // The separator goes before every line but the first, so the text has no line end after
        // its last line, just like the manifests. The first line must not be empty, or the next
        // one would get no separator.
        if (!text.empty()) {
            text += u"\r\n";
        }
        text += line;
    }
    return text;
}

constexpr TextView EscapedDescription =
    u"  \"description\": \"Korvane Varirovarove: assinatura com o certificado digital do pr\\u00F3prio "
    u"signat\\u00E1rio\",";

// Fails if the call returns, or if the message or parameter name differs. An exception of another
// type is not caught here and fails the test by itself. The message is expected without the
// parameter name, which is read separately.
void ExpectArgumentError(const std::function<void()>& call, const std::string& message, const std::string& param) {
    try {
        call();
        ADD_FAILURE() << "accepted; expected: " << message;
    } catch (const ArgumentException& error) {
        EXPECT_EQ(error.what(), message);
        EXPECT_EQ(error.ParamName(), param);
    }
}

TEST(NativeHostRegistration, ChromeExtensionIdsAreThirtyTwoLettersFromAToP) {
    struct Case {
        Text id;
        bool valid;
    };
    // The lengths 31 and 33 sit on either side of the only valid one. The four ids after the empty
    // one have 32 units and are wrong only in the last, so a check that stopped early would accept
    // them. They try an uppercase letter, the letter just after p, a digit and a letter outside
    // ASCII.
    const Case cases[] = {
        {IdA, true},
        {Text(32, u'p'), true},
        {Text(31, u'a'), false},
        {Text(33, u'a'), false},
        {u"", false},
        {u"abcdefghijklmnopabcdefghijklmnoQ", false},
        {u"abcdefghijklmnopabcdefghijklmnoq", false},
        {u"abcdefghijklmnopabcdefghijklmno0", false},
        {u"abcdefghijklmnopabcdefghijklmno\u00E1", false},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(NativeHostRegistration::IsChromeExtensionId(test.id), test.valid) << test.id.size();
    }
}

TEST(NativeHostRegistration, ChromiumManifestHasTheIndentedLayoutWithEscapedStrings) {
    // IdB comes twice with IdA between, so the result must hold two origins with IdB first.
    const Text manifest = NativeHostRegistration::BuildChromiumManifest(
        u"C:\\Program Files\\Korvane <Pallox>\\korvane-pallox.exe", {IdB, IdA, IdB});
    EXPECT_EQ(manifest,
              Lines({
                  u"{",
                  u"  \"name\": \"pt.korvane.pallox\",",
                  EscapedDescription,
                  u"  \"path\": \"C:\\\\Program Files\\\\Korvane \\u003CPallox\\u003E\\\\korvane-pallox.exe\",",
                  u"  \"type\": \"stdio\",",
                  u"  \"allowed_origins\": [",
                  u"    \"chrome-extension://ppppppppppppppppaaaaaaaaaaaaaaaa/\",",
                  u"    \"chrome-extension://abcdefghijklmnopabcdefghijklmnop/\"",
                  u"  ]",
                  u"}",
              }));
}

TEST(NativeHostRegistration, FirefoxManifestKeepsIdsAsGivenWithoutRepeats) {
    // A character beyond U+FFFF becomes its two surrogates.
    const Text manifest = NativeHostRegistration::BuildFirefoxManifest(
        u"C:\\Usu\u00E1rios\\\U0001F600\\k.exe", {u"pallox@korvane.example", u"Not+An'Id&", u"pallox@korvane.example"});
    // U+1F600 is 0xF600 above 0x10000. Its upper ten bits, 0x3D, give D83D, and its lower ten,
    // 0x200, give DE00. The plus sign, apostrophe and ampersand are escaped too, although plain
    // JSON would allow them as they are.
    EXPECT_EQ(manifest, Lines({
                            u"{",
                            u"  \"name\": \"pt.korvane.pallox\",",
                            EscapedDescription,
                            u"  \"path\": \"C:\\\\Usu\\u00E1rios\\\\\\uD83D\\uDE00\\\\k.exe\",",
                            u"  \"type\": \"stdio\",",
                            u"  \"allowed_extensions\": [",
                            u"    \"pallox@korvane.example\",",
                            u"    \"Not\\u002BAn\\u0027Id\\u0026\"",
                            u"  ]",
                            u"}",
                        }));
}

// A Windows path may hold a surrogate without its pair; the manifest keeps it as its own escape.
TEST(NativeHostRegistration, ALoneSurrogateOfThePathIsWrittenAsItsEscape) {
    const Text path{u'C', u':', u'\\', u'\xD800', u'\\', u'k', u'.', u'e', u'x', u'e'};
    EXPECT_NE(
        NativeHostRegistration::BuildFirefoxManifest(path, {}).find(u"  \"path\": \"C:\\\\\\uD800\\\\k.exe\",\r\n"),
        Text::npos);
}

TEST(NativeHostRegistration, EmptyIdListsGiveEmptyArrays) {
    // An empty list is accepted and its brackets stay together on one line. Matching the end of
    // the text also shows that nothing follows the closing brace.
    EXPECT_TRUE(
        NativeHostRegistration::BuildChromiumManifest(u"k.exe", {}).ends_with(u"  \"allowed_origins\": []\r\n}"));
    EXPECT_TRUE(
        NativeHostRegistration::BuildFirefoxManifest(u"k.exe", {}).ends_with(u"  \"allowed_extensions\": []\r\n}"));
}

TEST(NativeHostRegistration, TheFirstInvalidChromiumIdIsNamed) {
    struct Case {
        std::vector<Text> ids;
        std::string named;
    };
    // In the second case the repeated valid ids are passed over and the uppercase id is named, not
    // the x after it. That id has the right length and fails on case alone. The last case shows
    // that the message is UTF-8: the accented letter becomes the two bytes C3 A1.
    const Case cases[] = {
        {{u""}, ""},
        {{IdA, IdA, u"ABCDEFGHIJKLMNOPABCDEFGHIJKLMNOP", u"x"}, "ABCDEFGHIJKLMNOPABCDEFGHIJKLMNOP"},
        {{IdA, Text(31, u'a')}, std::string(31, 'a')},
        {{Text(33, u'p'), IdA}, std::string(33, 'p')},
        {{u"ol\u00E1"}, "ol\xC3\xA1"},
    };
    for (const Case& test : cases) {
        ExpectArgumentError([&] { (void)NativeHostRegistration::BuildChromiumManifest(u"k.exe", test.ids); },
                            "'" + test.named + "' is not a Chrome/Edge extension id (32 letters a-p).",
                            "chromiumExtensionIds");
    }
}

TEST(NativeHostRegistration, WindowsPlanWritesOneChromiumManifestForChromeAndEdge) {
    const TextView host = u"C:\\k\\korvane-pallox.exe";
    const RegistrationPlan plan = NativeHostRegistration::BuildPlan(
        HostPlatform::Windows, u"C:\\Users\\ana", u"C:\\Users\\ana\\AppData\\Local", host, {IdA}, {u"f@x"});
    const Text chromium = u"C:\\Users\\ana\\AppData\\Local\\Korvane\\Pallox\\pt.korvane.pallox.chromium.json";
    const Text firefox = u"C:\\Users\\ana\\AppData\\Local\\Korvane\\Pallox\\pt.korvane.pallox.firefox.json";
    // Vector comparison includes order, so the Chromium file must come first.
    EXPECT_EQ(plan.Files, (std::vector<ManifestFile>{
                              {chromium, NativeHostRegistration::BuildChromiumManifest(host, {IdA})},
                              {firefox, NativeHostRegistration::BuildFirefoxManifest(host, {u"f@x"})},
                          }));
    // Three keys share two files: Chrome and Edge name the Chromium manifest, and Firefox its own.
    EXPECT_EQ(plan.RegistryEntries,
              (std::vector<RegistryEntry>{
                  {u"Software\\Google\\Chrome\\NativeMessagingHosts\\pt.korvane.pallox", chromium},
                  {u"Software\\Microsoft\\Edge\\NativeMessagingHosts\\pt.korvane.pallox", chromium},
                  {u"Software\\Mozilla\\NativeMessagingHosts\\pt.korvane.pallox", firefox},
              }));
}

TEST(NativeHostRegistration, MacOSAndLinuxPlansWriteFourManifestsAndNoKey) {
    struct Case {
        HostPlatform platform;
        TextView home;
        std::vector<Text> chromiumPaths;
        Text firefoxPath;
    };
    // The cast to 7 is well defined because a scoped enum has int as its underlying type unless
    // told otherwise, so it can hold values without a name.
    const Case cases[] = {
        {HostPlatform::MacOS,
         u"/Users/ana",
         {
             u"/Users/ana/Library/Application Support/Google/Chrome/NativeMessagingHosts/pt.korvane.pallox.json",
             u"/Users/ana/Library/Application Support/Chromium/NativeMessagingHosts/pt.korvane.pallox.json",
             u"/Users/ana/Library/Application Support/Microsoft Edge/NativeMessagingHosts/pt.korvane.pallox.json",
         },
         u"/Users/ana/Library/Application Support/Mozilla/NativeMessagingHosts/pt.korvane.pallox.json"},
        {HostPlatform::Linux,
         u"/home/ana",
         {
             u"/home/ana/.config/google-chrome/NativeMessagingHosts/pt.korvane.pallox.json",
             u"/home/ana/.config/chromium/NativeMessagingHosts/pt.korvane.pallox.json",
             u"/home/ana/.config/microsoft-edge/NativeMessagingHosts/pt.korvane.pallox.json",
         },
         u"/home/ana/.mozilla/native-messaging-hosts/pt.korvane.pallox.json"},
        // Any value other than Windows and MacOS is the Linux layout.
        {static_cast<HostPlatform>(7),
         u"/h",
         {
             u"/h/.config/google-chrome/NativeMessagingHosts/pt.korvane.pallox.json",
             u"/h/.config/chromium/NativeMessagingHosts/pt.korvane.pallox.json",
             u"/h/.config/microsoft-edge/NativeMessagingHosts/pt.korvane.pallox.json",
         },
         u"/h/.mozilla/native-messaging-hosts/pt.korvane.pallox.json"},
    };
    const TextView host = u"/opt/korvane/korvane-pallox";
    // Built once for all cases, since the manifest text depends on the host path and the ids but
    // not on the platform.
    const Text chromium = NativeHostRegistration::BuildChromiumManifest(host, {IdA});
    const Text firefox = NativeHostRegistration::BuildFirefoxManifest(host, {u"f@x"});
    for (const Case& test : cases) {
        // No local application-data folder is needed here.
        const RegistrationPlan plan =
            NativeHostRegistration::BuildPlan(test.platform, test.home, u"", host, {IdA}, {u"f@x"});
        std::vector<ManifestFile> expected;
        for (const Text& path : test.chromiumPaths) {
            expected.push_back({path, chromium});
        }
        // Added last because the plan lists the Firefox file after the Chromium ones.
        expected.push_back({test.firefoxPath, firefox});
        EXPECT_EQ(plan.Files, expected);
        EXPECT_TRUE(plan.RegistryEntries.empty());
    }
}

TEST(NativeHostRegistration, PlanRefusesBadIdsFirstThenAMissingLocalAppDataOnWindows) {
    const std::string badId = "'x' is not a Chrome/Edge extension id (32 letters a-p).";
    // On Windows both arguments are wrong here, the id and the empty local folder, and the id must
    // be the one reported. On the other two the empty folder is no error at all.
    for (const HostPlatform platform : {HostPlatform::Windows, HostPlatform::MacOS, HostPlatform::Linux}) {
        ExpectArgumentError(
            [&] {
                (void)NativeHostRegistration::BuildPlan(platform, u"/h", u"", u"k.exe", {IdA, u"x"}, {});
            },
            badId, "chromiumExtensionIds");
    }
    // The same empty folder with a valid id now gives the other error. The empty Firefox list is
    // not refused on the way.
    ExpectArgumentError(
        [&] { (void)NativeHostRegistration::BuildPlan(HostPlatform::Windows, u"C:\\h", u"", u"k.exe", {IdA}, {}); },
        "LOCALAPPDATA is required on Windows.", "localAppData");
}

} // namespace
} // namespace Korvane::Pallox::Registration
