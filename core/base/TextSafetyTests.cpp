/*
 * Checks the classification of single units first, then the search and the replacement built on
 * it. The samples mix unsafe units with accents, surrogate pairs and invisible characters that
 * must pass unchanged.
 */
#include "core/base/TextSafety.h"

#include <gtest/gtest.h>

namespace Korvane::Pallox::Core::Base {
namespace {

TEST(TextSafety, ClassifiesEachCodeUnit) {
    struct Case {
        char16_t unit;
        bool unsafe;
    };
    // Values sit on both sides of the range edges, such as 0x001F and 0x0020, so a bound moved by
    // one fails. D83D and DE00 are the halves of U+1F600.
    const Case cases[] = {
        {0x0000, true},  {0x0009, true},  {0x000A, true},  {0x001F, true},  {0x0020, false}, {0x007E, false},
        {0x007F, true},  {0x0080, true},  {0x009F, true},  {0x00A0, false}, {0x00E9, false}, {0x061B, false},
        {0x061C, true},  {0x200B, false}, {0x200D, false}, {0x200E, true},  {0x200F, true},  {0x2027, false},
        {0x202A, true},  {0x202E, true},  {0x202F, false}, {0x2060, false}, {0x2065, false}, {0x2066, true},
        {0x2069, true},  {0x206A, false}, {0x2028, true},  {0x2029, true},  {0xD83D, false}, {0xDE00, false},
        {0xFEFF, false}, {0xFFFD, false},
    };
    for (const auto& c : cases) {
        // The cast makes a failure print the unit as a hexadecimal number.
        EXPECT_EQ(TextSafety::IsUnsafeChar(c.unit), c.unsafe) << std::hex << static_cast<int>(c.unit);
    }
}

TEST(TextSafety, FindsUnsafeCharactersInText) {
    EXPECT_TRUE(TextSafety::ContainsUnsafeChar(u"a\tb"));
    // The override makes the ending fdp.exe read as exe.pdf on screen.
    EXPECT_TRUE(TextSafety::ContainsUnsafeChar(u"contrato\u202Efdp.exe"));
    EXPECT_FALSE(TextSafety::ContainsUnsafeChar(u""));
    EXPECT_FALSE(TextSafety::ContainsUnsafeChar(u"Relat\u00F3rio\u00A0final \U0001F600.pdf"));
}

TEST(TextSafety, SanitizeReplacesOnlyUnsafeUnitsAndKeepsLength) {
    EXPECT_EQ(TextSafety::Sanitize(u"a\tb"), u"a\uFFFDb");
    EXPECT_EQ(TextSafety::Sanitize(u"x\u202Ey\u2028z"), u"x\uFFFDy\uFFFDz");
    // U+200B and U+FEFF are invisible but not on the unsafe list, so they must survive.
    const Text safe = u"Ol\u00E1 \U0001F600\u200B\uFEFF";
    EXPECT_EQ(TextSafety::Sanitize(safe), safe);
    EXPECT_EQ(TextSafety::Sanitize(u""), u"");
}

} // namespace
} // namespace Korvane::Pallox::Core::Base
