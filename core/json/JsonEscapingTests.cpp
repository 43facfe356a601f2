/*
 * Checks the exact escapes and then that they decode to the same text. Each row of the table runs
 * through both parameterized tests, once as UTF-16 and once as the bytes JsonStringOf makes of it,
 * so the two overloads are held to one expected output. The round trip uses the nlohmann parser,
 * which shares no code with the escaping under test.
 */
#include "core/json/JsonEscaping.h"
#include "core/json/JsonStrings.h"
#include "core/json/testing/JsonTestBytes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace Korvane::Pallox::Core::Json {
namespace {

std::string Escaped(Base::TextView text) {
    std::string out;
    AppendJsonString(out, text);
    return out;
}

// The name becomes part of the test's name, so it must be unique in the table and hold no spaces
// or punctuation.
struct Escape {
    const char* name;
    Base::Text text;
    std::string json;
};

class JsonEscaping : public ::testing::TestWithParam<Escape> {};

TEST_P(JsonEscaping, WritesExactlyThis) {
    EXPECT_EQ(Escaped(GetParam().text), GetParam().json);
}

// A value's string holds its text as JsonStrings.h says, and is written with the same escapes.
TEST_P(JsonEscaping, WritesAValuesStringTheSameWay) {
    std::string out;
    // The temporary string lives until the end of this statement, so the view is valid throughout
    // the call.
    AppendJsonString(out, std::string_view(JsonStringOf(GetParam().text)));
    EXPECT_EQ(out, GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JsonEscaping,
    ::testing::Values(Escape{"Empty", u"", R"("")"},
                      Escape{"PrintableAsciiAsIs", u" !#$%()*,-./09:;=?@AZ[]^_az{|}~",
                             R"(" !#$%()*,-./09:;=?@AZ[]^_az{|}~")"},
                      Escape{"QuotationMark", u"\"", R"("\u0022")"}, Escape{"Ampersand", u"&", R"("\u0026")"},
                      Escape{"Apostrophe", u"'", R"("\u0027")"}, Escape{"PlusSign", u"a+b", R"("a\u002Bb")"},
                      Escape{"LessAndGreater", u"<b>", R"("\u003Cb\u003E")"},
                      Escape{"GraveAccent", u"`", R"("\u0060")"}, Escape{"Backslash", u"\\", R"("\\")"},
                      Escape{"ShortControlEscapes", u"\n\r\t\b\f", R"("\n\r\t\b\f")"},
                      Escape{"OtherControls", Base::Text(u"\0\x1F\x7F", 3), R"("\u0000\u001F\u007F")"},
                      Escape{"NonAsciiUpperCaseHex", u"\u00E9\u00AB\u200E\uFFFF", R"("\u00E9\u00AB\u200E\uFFFF")"},
                      Escape{"OutsideTheBasicPlane", u"\U0001F600", R"("\uD83D\uDE00")"},
                      Escape{"LoneSurrogateUnit", Base::Text(1, u'\xD800'), R"("\uD800")"},
                      Escape{"LoneSurrogatesAroundAPair", Base::Text{u'\xDC00', u'\xD83D', u'\xDE00', u'\xD800'},
                             R"("\uDC00\uD83D\uDE00\uD800")"},
                      Escape{"LowBeforeHighIsNoPair", Base::Text{u'\xDC00', u'\xD800'}, R"("\uDC00\uD800")"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(JsonEscapingRoundTrip, WritesPrintableAsciiThatDecodesToTheSameText) {
    using namespace std::string_literals;
    // The s suffix keeps the literal's full length; built from a plain pointer, the text would end
    // at the \0.
    const Base::Text text = u"\"&'+<>\\`/\n\r\t\b\f\0\x1F\x7F \u00E9\u202E\U0001F600 end"s;
    const std::string json = Escaped(text);
    EXPECT_TRUE(Testing::IsPrintableAscii(json)) << json;
    // The parser returns UTF-8, hence the conversion back. The text holds no lone surrogate, since
    // the parser would reject its escape.
    EXPECT_EQ(Base::Utf16FromUtf8(nlohmann::json::parse(json).get<std::string>()), text);
}

} // namespace
} // namespace Korvane::Pallox::Core::Json
