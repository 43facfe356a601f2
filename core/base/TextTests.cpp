/*
 * Checks both conversions against fixed bytes, including refused input and the one lossy case.
 */
#include "core/base/Text.h"

#include <gtest/gtest.h>

namespace Korvane::Pallox::Core::Base {
namespace {

TEST(Text, RoundTripsAsciiAccentsAndSurrogatePairs) {
    const std::string utf8 = "Assinar \xC3\xA9 \xE2\x80\x94 \xF0\x9F\x98\x80";
    const Text text = Utf16FromUtf8(utf8);
    EXPECT_EQ(text, u"Assinar \u00E9 \u2014 \U0001F600");
    // Eight units for the word and its space, four for the accent, dash and two spaces, and two
    // for the emoji.
    EXPECT_EQ(text.size(), 14U);
    EXPECT_EQ(Utf8FromUtf16(text), utf8);
}

TEST(Text, RefusesMalformedUtf8) {
    // In order: overlong, surrogate U+D800, 0x110000 above the limit, truncated, a continuation
    // byte as lead, and an impossible lead.
    for (const std::string bad : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x80", "\x80", "\xFF"}) {
        EXPECT_THROW((void)Utf16FromUtf8(bad), InvalidUtf8Exception) << bad;
    }
}

TEST(Text, WritesALoneSurrogateAsReplacementCharacter) {
    // The expected literal is split so that b is not read as another digit of the hex escape.
    EXPECT_EQ(Utf8FromUtf16(Text{u'a', char16_t{0xD800}, u'b'}), "a\xEF\xBF\xBD"
                                                                 "b");
}

} // namespace
} // namespace Korvane::Pallox::Core::Base
