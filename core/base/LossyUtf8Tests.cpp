#include "core/base/LossyUtf8.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace Korvane::Pallox::Core::Base {
namespace {

TEST(LossyUtf8Test, EachIllFormedSubpartBecomesOneReplacementCharacter) {
    const std::pair<std::string, Text> cases[] = {
        {"plain", u"plain"},
        {"J\xC3\xBA\xE2\x82\xAC\xF0\x9F\x98\x80", u"Jú€\U0001F600"},
        {"\xFF", u"\uFFFD"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                     // overlong lead bytes start nothing
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},           // overlong three-byte form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},           // a surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
        {"\xE2\x82", u"\uFFFD"},                           // cut at the end: one subpart
        {"\xE2\x82x", u"\uFFFDx"},
        {"\xF0\x9F\x98", u"\uFFFD"},
        {"a\x80"
         "b",
         u"a\uFFFDb"},
        {std::string("\0", 1), Text(1, u'\0')},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(DecodeUtf8Lossy(bytes), text) << bytes;
    }
}

} // namespace
} // namespace Korvane::Pallox::Core::Base
