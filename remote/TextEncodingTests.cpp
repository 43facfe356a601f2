#include "remote/BaseAddress.h"
#include "remote/QueryEscaping.h"

#include <gtest/gtest.h>
#include <string>

namespace Korvane::Pallox::Remote {
namespace {

using Core::Base::Text;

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
