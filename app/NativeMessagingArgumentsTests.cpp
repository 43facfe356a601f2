/*
 * Checks the parser through its public entry point, with literal argument lists in and record
 * fields out. The cases pin down which spellings count as a handle, how the two origin forms
 * consume arguments, and which value wins when an option is repeated. One case compares the whole
 * record, so a field set by mistake would also show.
 */
#include "app/NativeMessagingArguments.h"

#include <gtest/gtest.h>

namespace Korvane::Pallox::App {
namespace {

using Core::Base::Text;

NativeMessagingArguments Parsed(const std::vector<Text>& args) {
    return NativeMessagingArguments::Parse(args);
}

TEST(NativeMessagingArguments, ReadsTheParentWindowFromPlainDecimalDigitsOnly) {
    struct Case {
        std::vector<Text> Args;
        std::int64_t ParentWindow;
    };
    // The two values ending in 807 and 808 sit on either side of the signed 64-bit limit. U+0665
    // is a digit in Unicode but not in the accepted range 0 to 9. The last two rows show that a
    // later valid handle wins and a later malformed one changes nothing.
    const Case cases[] = {
        {{}, 0},
        {{u"--parent-window=12345"}, 12345},
        {{u"--parent-window=0"}, 0},
        {{u"--parent-window=007"}, 7},
        {{u"--parent-window=9223372036854775807"}, 9223372036854775807},
        {{u"--parent-window=9223372036854775808"}, 0},
        {{u"--parent-window=12345678901234567890"}, 0},
        {{u"--parent-window=-5"}, 0},
        {{u"--parent-window=+5"}, 0},
        {{u"--parent-window=0x10"}, 0},
        {{u"--parent-window= 5"}, 0},
        {{u"--parent-window=5 "}, 0},
        {{u"--parent-window=1,000"}, 0},
        {{u"--parent-window=\u0665"}, 0},
        {{u"--parent-window="}, 0},
        {{u"--Parent-Window=5"}, 0},
        {{u"--parent-window=5", u"--parent-window=7"}, 7},
        {{u"--parent-window=5", u"--parent-window=x"}, 5},
    };
    for (const Case& test : cases) {
        // Names the failing row by its last argument; the empty row needs its own branch because
        // back() requires an element.
        SCOPED_TRACE(Core::Base::Utf8FromUtf16(test.Args.empty() ? Text() : test.Args.back()));
        EXPECT_EQ(Parsed(test.Args).ParentWindow, test.ParentWindow);
    }
}

TEST(NativeMessagingArguments, CollectsExtraOriginsInOrder) {
    const auto parsed = Parsed({u"--allow-origin=https://a.example", u"--allow-origin=", u"--allow-origin",
                                u"--parent-window=5", u"--allow-origin=https://b.example=c", u"--allow-origin"});
    EXPECT_EQ(parsed.ExtraOrigins,
              (std::vector<Text>{u"https://a.example", u"", u"--parent-window=5", u"https://b.example=c"}));
    // The pair consumed the window argument; the last bare option had nothing to take.
    EXPECT_EQ(parsed.ParentWindow, 0);
}

TEST(NativeMessagingArguments, KeepsTheLaterCallingExtensionInItsExactCase) {
    EXPECT_EQ(Parsed({u"chrome-extension://aaaa/", u"moz-extension://bbbb"}).CallerOrigin,
              Text(u"moz-extension://bbbb"));
    // The scheme is matched case-sensitively, so an upper-case one sets nothing and, below, does
    // not displace an earlier match.
    EXPECT_EQ(Parsed({u"CHROME-EXTENSION://aaaa/"}).CallerOrigin, std::nullopt);
    EXPECT_EQ(Parsed({u"chrome-extension://aaaa/", u"Moz-Extension://bbbb"}).CallerOrigin,
              Text(u"chrome-extension://aaaa/"));
}

TEST(NativeMessagingArguments, ChromeOnWindowsGivesTheOriginThenTheWindow) {
    const auto parsed = Parsed({u"chrome-extension://abcdefghijklmnopabcdefghijklmnop/", u"--parent-window=461228"});
    EXPECT_EQ(parsed, (NativeMessagingArguments{461228, {}, u"chrome-extension://abcdefghijklmnopabcdefghijklmnop/"}));
}

} // namespace
} // namespace Korvane::Pallox::App
