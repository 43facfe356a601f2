#include "remote/BaseAddress.h"
#include "remote/LossyUtf8.h"
#include "remote/QueryEscaping.h"

#include <gtest/gtest.h>
#include <string>

namespace Korvane::Pallox::Remote {
namespace {

using Core::Protocol::Text;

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

TEST(QueryEscapingTest, PairsAreJoinedInOrderWithTheUtf8BytesEscaped) {
    EXPECT_EQ(QueryString({{u"signCode", u"a b"}, {u"documentId", u"12"}}), "?signCode=a%20b&documentId=12");
    EXPECT_EQ(QueryString({}), "");
    EXPECT_EQ(QueryString({{u"k", u""}}), "?k=");
    EXPECT_EQ(EscapeDataString(u"AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(EscapeDataString(u"/?#[]@!$&'()*+,;=% \"<>"),
              "%2F%3F%23%5B%5D%40%21%24%26%27%28%29%2A%2B%2C%3B%3D%25%20%22%3C%3E");
    EXPECT_EQ(EscapeDataString(u"ção€\U0001F600"), "%C3%A7%C3%A3o%E2%82%AC%F0%9F%98%80");
    EXPECT_EQ(EscapeDataString(Text(1, u'\xD800')), "%EF%BF%BD");
}

TEST(BaseAddressTest, PathsResolveAgainstTheBasePath) {
    const BaseAddress base{true, u"api.example", 443, u"/tenant/v1/"};
    const std::pair<Text, std::string> cases[] = {
        {u"/api/Sign/document", "/api/Sign/document"},
        {u"status", "/tenant/v1/status"},
        {u"../x", "/tenant/x"},
        {u"/a/./b/../c", "/a/c"},
        {u"/../../a", "/a"},
        {u"/api/Sign/status/a%2Fb", "/api/Sign/status/a%2Fb"},
        {u"/com espaço", "/com%20espa%C3%A7o"},
    };
    for (const auto& [path, target] : cases) {
        EXPECT_EQ(ResolveRequestPath(base, path), target);
    }
    EXPECT_EQ(ResolveRequestPath(BaseAddress{true, u"h", 443, u""}, u"x"), "/x");
}

} // namespace
} // namespace Korvane::Pallox::Remote
