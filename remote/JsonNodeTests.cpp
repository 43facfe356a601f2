#include "core/base/ArgumentErrors.h"
#include "remote/JsonNode.h"
#include "remote/JsonNodeParser.h"
#include "remote/JsonNodeWriter.h"
#include "remote/ResponseNode.h"

#include <gtest/gtest.h>
#include <string>

namespace Korvane::Pallox::Remote {
namespace {

using Core::Base::Text;

std::optional<JsonNode> Parse(const std::string& ascii) {
    return ParseJsonNode(Text(ascii.begin(), ascii.end()));
}

// Text that parses and is written back unchanged: numbers keep their tokens, order and nesting stay.
TEST(JsonNodeTest, CompactTextSurvivesParsingUnchanged) {
    // The numbers are ones that a trip through double would alter: 1.50 would lose its zero and
    // the 24-digit integer its last digits. The escapes use upper-case digits because the writer
    // does.
    for (const std::string text : {
             R"({"amount":1.50,"big":123456789012345678901234,"negativeZero":-0,"exponent":1E+2,"tiny":-0.000e-5})",
             R"([1,2.0,[3,{"a":[]}],{},"x",true,false,null])",
             R"({"z":1,"a":2,"m":{"b":null}})",
             R"("\u00E9\u20AC\uD83D\uDE00")",
         }) {
        const auto node = Parse(text);
        ASSERT_TRUE(node.has_value()) << text;
        EXPECT_EQ(ToCompactJson(*node), text);
    }
}

TEST(JsonNodeTest, WhiteSpaceIsDroppedAndEscapesAreWrittenInTheSystemForm) {
    const auto node = Parse(" {\n\t\"a\" : [ 1 , \"<p>&'+`\\\"\\\\\\/\" ] , \"b\":\"\\u00e9\\n\" }\r\n");
    ASSERT_TRUE(node.has_value());
    EXPECT_EQ(ToCompactJson(*node), R"({"a":[1,"\u003Cp\u003E\u0026\u0027\u002B\u0060\u0022\\/"],"b":"\u00E9\n"})");
}

TEST(JsonNodeTest, StringsAreDecodedToTheirCodeUnits) {
    const auto node = Parse(R"({"name":"Jos\u00e9 \ud83d\ude00","lone":"\ud800","escapes":"\b\f\n\r\t\"\\\/"})");
    ASSERT_TRUE(node.has_value());
    EXPECT_EQ(node->Find(u"name")->StringValue(), u"José \U0001F600");
    EXPECT_EQ(node->Find(u"escapes")->StringValue(), Text(u"\x08\x0C\x0A\x0D\x09\x22\x5C\x2F"));
    // A lone surrogate is kept as it came and written back as its escape.
    EXPECT_EQ(node->Find(u"lone")->StringValue(), Text(1, u'\xD800'));
    EXPECT_EQ(ToCompactJson(*node->Find(u"lone")), R"("\uD800")");
}

TEST(JsonNodeTest, TextsThatAreNotOneJsonValueGiveNone) {
    // The last two texts are well-formed by grammar and fail only for the repeated name; the
    // second does so inside an array, so a nested refusal must reach the top.
    for (const std::string text : {
             "",
             " ",
             "{",
             "[1,]",
             "{\"a\":1,}",
             "// c\n1",
             "/* c */1",
             "01",
             "1.",
             ".5",
             "+1",
             "1e",
             "--1",
             "0x10",
             "NaN",
             "Infinity",
             "tru",
             "nul",
             "'a'",
             "\"a",
             "\"\t\"",
             R"("\x")",
             R"("\u12G4")",
             "{a:1}",
             "{\"a\" 1}",
             "[1 2]",
             "1 2",
             "{} x",
             R"({"a":1,"a":2})",
             R"([{"k":0,"k":0}])",
         }) {
        EXPECT_FALSE(Parse(text).has_value()) << text;
    }
}

TEST(JsonNodeTest, NestingIsLimitedTo64Levels) {
    const auto nested = [](std::size_t depth) {
        return std::string(depth, '[') + std::string(depth, ']');
    };
    EXPECT_TRUE(Parse(nested(MaxJsonDepth)).has_value());
    EXPECT_FALSE(Parse(nested(MaxJsonDepth + 1)).has_value());
    // Must be refused for its depth at level 65, long before the missing brackets would matter or
    // the stack run out.
    EXPECT_FALSE(Parse(std::string(100000, '[')).has_value());
}

TEST(JsonNodeTest, ATextOfMoreThan524288ValuesIsRefusedWhileItIsRead) {
    const auto zeros = [](std::size_t count) {
        std::string text = "[0";
        for (std::size_t i = 1; i < count; ++i) {
            text += ",0";
        }
        return text + "]";
    };
    // The array counts as a value, each element as one, a member's value as one.
    EXPECT_TRUE(Parse(zeros(524287)).has_value());
    EXPECT_THROW((void)Parse(zeros(524288)), JsonTooLargeException);
    // Refused as soon as the count passes, before the text would be found not to be JSON.
    EXPECT_THROW((void)Parse("{\"a\":" + zeros(524287) + "} x"), JsonTooLargeException);
}

TEST(JsonNodeTest, CopiesAreDeepAndBuiltTreesRefuseWhatJsonCannotSay) {
    JsonNode original = JsonNode::Object({{u"list", JsonNode::Array({JsonNode::Number("1.50")})}});
    JsonNode copy = original;
    copy.Add(u"extra", JsonNode::Boolean(true));
    EXPECT_EQ(ToCompactJson(original), R"({"list":[1.50]})");
    EXPECT_EQ(ToCompactJson(copy), R"({"list":[1.50],"extra":true})");

    EXPECT_THROW((void)JsonNode::Number("1.5.0"), Core::Base::ArgumentException);
    EXPECT_THROW((void)JsonNode::Object({{u"a", {}}, {u"a", {}}}), Core::Base::ArgumentException);
    EXPECT_THROW(copy.Add(u"extra", {}), Core::Base::ArgumentException);
    EXPECT_THROW(copy.Append({}), Core::Base::ArgumentException);
    EXPECT_EQ(ToCompactJson(JsonNode::Integer(-9223372036854775807 - 1)), "-9223372036854775808");
}

// Json is the expected compact text, or none where the body should give no node.
struct ResponseCase {
    std::string Body;
    std::optional<std::string> Json;
};

TEST(ResponseNodeTest, BodiesBecomeANodeOrNone) {
    const std::string page = "<html>" + std::string(600, 'x');
    // The page has 606 units and keeps 500: the six of "<html>" and 494 x. In the last case the
    // emoji's pair would fill units 500 and 501, so the cut falls back to 499.
    const ResponseCase cases[] = {
        {"", std::nullopt},
        {" \r\n\t", std::nullopt},
        {"\xC2\xA0", std::nullopt}, // no-break space: white space too
        {"null", std::nullopt},
        {" null ", std::nullopt},
        {"\xEF\xBB\xBF{\"a\":1}", R"({"a":1})"},
        {"{\"a\":\"\xFF\"}", R"({"a":"\uFFFD"})"},
        {"not json", R"("not json")"},
        {"\x80\x81", R"("\uFFFD\uFFFD")"},
        {page, R"("\u003Chtml\u003E)" + std::string(494, 'x') + "\""},
        {std::string(499, 'a') + "\xF0\x9F\x98\x80!", "\"" + std::string(499, 'a') + "\""},
    };
    for (const auto& [body, json] : cases) {
        const auto node = ReadResponseNode(body);
        // Asserted, not expected, since the node is dereferenced below when a text is due.
        ASSERT_EQ(node.has_value(), json.has_value()) << body;
        if (json) {
            EXPECT_EQ(ToCompactJson(*node), *json) << body;
        }
    }
}

} // namespace
} // namespace Korvane::Pallox::Remote
