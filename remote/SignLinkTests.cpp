#include "core/base/FormatException.h"
#include "remote/CommandLineNumbers.h"
#include "remote/HttpUri.h"
#include "remote/LinkQuery.h"
#include "remote/OverflowException.h"
#include "remote/PercentEncoding.h"
#include "remote/Punycode.h"
#include "remote/UriFormatException.h"

#include <gtest/gtest.h>
#include <limits>

namespace Korvane::Pallox::Remote {
namespace {

using Core::Base::FormatException;
using Core::Base::Text;

TEST(HttpUri, KeepsSchemeHostAndPortAndLeavesUserInformationOutOfTheAuthority) {
    struct Case {
        const char16_t* Uri;
        const char16_t* Authority;
        const char16_t* SchemeAndAuthority;
    };
    const Case cases[] = {
        {u"https://Sign.Example/app/x?documentId=1", u"https://sign.example", u"https://sign.example"},
        {u"HTTPS://sign.example:443/", u"https://sign.example", u"https://sign.example"},
        {u"http://sign.example:80", u"http://sign.example", u"http://sign.example"},
        {u"http://sign.example:8443/p", u"http://sign.example:8443", u"http://sign.example:8443"},
        {u"https://user:pa%40ss@sign.example:9/", u"https://sign.example:9", u"https://user:pa%40ss@sign.example:9"},
        {u"https://[::1]:8443", u"https://[::1]:8443", u"https://[::1]:8443"},
        {u"  https://sign.example\t", u"https://sign.example", u"https://sign.example"},
        {u"https://bücher.example/", u"https://xn--bcher-kva.example", u"https://xn--bcher-kva.example"},
    };
    for (const auto& c : cases) {
        const HttpUri uri = HttpUri::Parse(c.Uri);
        EXPECT_EQ(uri.AuthorityText(), c.Authority) << Core::Base::Utf8FromUtf16(c.Uri);
        EXPECT_EQ(uri.SchemeAndAuthority(), c.SchemeAndAuthority) << Core::Base::Utf8FromUtf16(c.Uri);
    }
}

TEST(HttpUri, SplitsPathAndQueryAndDropsTheFragment) {
    const HttpUri uri = HttpUri::Parse(u"https://h.example/a/b?x=1&y=2#frag?z");
    EXPECT_EQ(uri.Path, u"/a/b");
    EXPECT_EQ(uri.Query, u"x=1&y=2");
    const BaseAddress base = uri.ToBaseAddress();
    EXPECT_TRUE(base.Secure);
    EXPECT_EQ(base.Host, u"h.example");
    EXPECT_EQ(base.Port, 443);
    EXPECT_EQ(base.Path, u"/a/b");

    const HttpUri bare = HttpUri::Parse(u"http://h.example");
    EXPECT_FALSE(bare.Query.has_value());
    EXPECT_EQ(bare.ToBaseAddress().Path, u"/");
    EXPECT_FALSE(bare.ToBaseAddress().Secure);
    EXPECT_EQ(bare.ToBaseAddress().Port, 80);
}

TEST(HttpUri, RefusesWhatIsNoAbsoluteHttpUriWithoutShowingIt) {
    const char16_t* refused[] = {
        u"",
        u"sign.example/document",
        u"ftp://sign.example/",
        u"file:///c:/secret",
        u"mailto:someone@sign.example",
        u"https:sign.example",
        u"https://",
        u"https:///path",
        u"https://user:secret@/",
        u"https://h.example:port/",
        u"https://h.example:65536/",
        u"https://h e.example/",
        u"https://[::1/",
        u"https://[zz]/",
    };
    for (const char16_t* text : refused) {
        try {
            (void)HttpUri::Parse(text);
            ADD_FAILURE() << "accepted " << Core::Base::Utf8FromUtf16(text);
        } catch (const UriFormatException& refusal) {
            EXPECT_EQ(std::string(refusal.what()).find("secret"), std::string::npos);
        }
    }
}

TEST(Punycode, EncodesTheLabelsBeyondAscii) {
    EXPECT_EQ(AsciiHostName(u"Example.COM"), "example.com");
    EXPECT_EQ(AsciiHostName(u"münchen.example"), "xn--mnchen-3ya.example");
    EXPECT_EQ(AsciiHostName(u"例え.テスト"), "xn--r8jz45g.xn--zckzah");
}

TEST(PercentDecoding, DecodesUtf8BytesAndLeavesBrokenEscapes) {
    struct Case {
        const char16_t* Encoded;
        bool PlusAsBlank;
        const char16_t* Decoded;
    };
    const Case cases[] = {
        {u"a%20b+c", true, u"a b c"},
        {u"a+b", false, u"a+b"},
        {u"Jo%C3%A3o", true, u"João"},
        {u"%e2%82%ac", true, u"€"},
        {u"%F0%9F%98%80", true, u"\U0001F600"},
        {u"%C3", true, u"\uFFFD"},
        {u"%FFx", true, u"\uFFFDx"},
        {u"100%", true, u"100%"},
        {u"%zz%4", true, u"%zz%4"},
        {u"já%21", true, u"já!"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PercentDecodeUtf8(c.Encoded, c.PlusAsBlank), c.Decoded) << Core::Base::Utf8FromUtf16(c.Encoded);
    }
}

TEST(LinkQuery, FindsNamesInAnyCaseAndJoinsRepeatedValues) {
    const Text query = u"DOCUMENTID=42&code=ab%2Bc+d&Code=x&flag&empty=&documentid2=9&a=b=c";
    EXPECT_EQ(LinkQueryValue(query, u"documentId"), u"42");
    EXPECT_EQ(LinkQueryValue(query, u"code"), u"ab+c d,x");
    EXPECT_EQ(LinkQueryValue(query, u"flag"), u"");
    EXPECT_EQ(LinkQueryValue(query, u"empty"), u"");
    EXPECT_EQ(LinkQueryValue(query, u"a"), u"b=c");
    EXPECT_EQ(LinkQueryValue(query, u"missing"), std::nullopt);
    EXPECT_EQ(LinkQueryValue(u"", u"code"), std::nullopt);
    EXPECT_EQ(LinkQueryValue(u"c%6Fde=%C3%A7", u"code"), u"ç");
}

TEST(CommandLineNumbers, DocumentNumbersAreDigitsThatFit64Bits) {
    EXPECT_EQ(ParseDocumentNumber(u"42"), 42);
    EXPECT_EQ(ParseDocumentNumber(u"007"), 7);
    EXPECT_EQ(ParseDocumentNumber(u"9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    for (const char16_t* refused : {u"", u"9223372036854775808", u"-1", u"+1", u" 1", u"1 ", u"1.0", u"1,000", u"١٢"}) {
        EXPECT_EQ(ParseDocumentNumber(refused), std::nullopt) << Core::Base::Utf8FromUtf16(refused);
    }
}

TEST(CommandLineNumbers, TimeOutsAreInvariantInt32) {
    struct Case {
        const char16_t* Text;
        std::int32_t Value;
    };
    const Case accepted[] = {{u"180", 180},
                             {u" 30 ", 30},
                             {u"\t+30\r\n", 30},
                             {u"0", 0},
                             {u"-5", -5},
                             {u"2147483647", 2147483647},
                             {u"-2147483648", -2147483647 - 1},
                             {u"0000000000042", 42}};
    for (const auto& c : accepted) {
        EXPECT_EQ(ParseInt32(c.Text), c.Value) << Core::Base::Utf8FromUtf16(c.Text);
    }
    for (const char16_t* text : {u"30s", u"", u" ", u"+", u"3 0", u"0x10", u"1e3", u"--1"}) {
        EXPECT_THROW((void)ParseInt32(text), FormatException) << Core::Base::Utf8FromUtf16(text);
    }
    for (const char16_t* text : {u"2147483648", u"-2147483649", u"99999999999999999999999"}) {
        EXPECT_THROW((void)ParseInt32(text), OverflowException) << Core::Base::Utf8FromUtf16(text);
    }
}

} // namespace
} // namespace Korvane::Pallox::Remote
