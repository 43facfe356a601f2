#include "core/protocol/JsonFormatException.h"
#include "core/protocol/StrictJsonReader.h"
#include "core/protocol/testing/JsonTestBytes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

namespace Korvane::Pallox::Core::Protocol {
namespace {

using ::testing::HasSubstr;
using Testing::IsPrintableAscii;
using Testing::Utf8Bytes;

// Nested(64) is the object plus 63 arrays. The argument must be 2 or more: 1 leaves the member
// without a value, and 0 wraps the unsigned subtraction.
std::string Nested(std::size_t levels) {
    // Arrays inside one object: the object is the first level.
    return "{\"a\":" + std::string(levels - 1, '[') + std::string(levels - 1, ']') + "}";
}

// Gives the description back so that a test can match it. Input that reads gives a text that
// matches no expected part in the table, so the test fails and shows it.
std::string FaultOf(const std::string& input) {
    try {
        (void)ParseStrictJson(Utf8Bytes(input));
    } catch (const JsonFormatException& fault) {
        return fault.what();
    }
    return "read without fault";
}

// The input is a std::string so that a case can carry NUL bytes.
struct Refusal {
    const char* name;
    std::string input;
    const char* fault; // a part of the description
};

class StrictJsonRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(StrictJsonRefusal, FailsWithAPrintableDescription) {
    const std::string fault = FaultOf(GetParam().input);
    EXPECT_THAT(fault, HasSubstr(GetParam().fault));
    // Must hold for unprintable input too: the byte 0xEF is reported in hexadecimal, and a NUL in
    // a name as '?'.
    EXPECT_TRUE(IsPrintableAscii(fault)) << fault;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, StrictJsonRefusal,
    ::testing::Values(
        Refusal{"Empty", "", "unexpected end of input"},
        Refusal{"WhiteSpaceOnly", " \r\n\t", "unexpected end of input"},
        Refusal{"NotJson", "status", "invalid literal"}, Refusal{"ByteOrderMark", "\xEF\xBB\xBF{}", "byte-order mark"},
        Refusal{"ByteOrderMarkAfterWhiteSpace", " \xEF\xBB\xBF{}", "invalid literal"},
        Refusal{"LineComment", "{} // note", "invalid literal"},
        Refusal{"BlockComment", "{/* note */}", "invalid literal"},
        Refusal{"TrailingCommaInObject", R"({"command":"status",})", "expected string literal"},
        Refusal{"TrailingCommaInArray", R"({"arguments":[1,]})", "unexpected ']'"},
        Refusal{"SecondValue", "{} {}", "expected end of input"},
        Refusal{"OverlongUtf8", "{\"command\":\"\xC0\xAF\"}", "ill-formed UTF-8"},
        Refusal{"EncodedSurrogate", "{\"command\":\"\xED\xA0\x80\"}", "ill-formed UTF-8"},
        Refusal{"InvalidUtf8InName", "{\"\xFF\":1}", "ill-formed UTF-8"},
        Refusal{"LoneHighSurrogateEscape", R"({"command":"\ud800"})", "surrogate"},
        Refusal{"LoneLowSurrogateEscape", R"({"command":"\udc00x"})", "surrogate"},
        Refusal{"RawControlCharacter", "{\"command\":\"a\nb\"}", "control character"},
        Refusal{"NumberOutOfRange", R"({"arguments":1e400})", "number overflow"},
        Refusal{"DuplicateName", R"({"command":"a","command":"b"})", "duplicate member name 'command'"},
        Refusal{"DuplicateNameAfterUnescaping", R"({"command":"a","\u0063ommand":"b"})", "duplicate member name"},
        Refusal{"DuplicateNameDeepInArrays", R"({"arguments":[[{"x":1,"y":{},"x":2}]]})", "duplicate member name 'x'"},
        Refusal{"DuplicateNameWithNul", R"({"a\u0000":1,"a\u0000":2})", "duplicate member name 'a?'"},
        Refusal{"SixtyFiveLevels", Nested(65), "nesting deeper than 64 levels"},
        Refusal{"FarTooDeep", std::string(200000, '['), "nesting deeper than 64 levels"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(StrictJsonReader, ReadsSixtyFourLevelsOfObjectsAndArraysTogether) {
    EXPECT_NO_THROW((void)ParseStrictJson(Utf8Bytes(Nested(64))));
    // Object, array, object, array make four levels, and 60 more arrays reach 64. The pair of
    // brackets added below makes 65.
    const std::string objects = R"({"a":[{"b":[)" + std::string(60, '[') + std::string(60, ']') + "]}]}";
    EXPECT_NO_THROW((void)ParseStrictJson(Utf8Bytes(objects)));
    EXPECT_THROW((void)ParseStrictJson(Utf8Bytes("[" + objects + "]")), JsonFormatException);
}

TEST(StrictJsonReader, BuildsTheWholeTree) {
    const JsonElement root = ParseStrictJson(Utf8Bytes(R"( {"b":[1,-2,2.5,true,null,"x",{}],"a":{"c":[]}} )"));
    EXPECT_EQ(root, JsonElement::parse(R"({"a":{"c":[]},"b":[1,-2,2.5,true,null,"x",{}]})"));
}

TEST(StrictJsonReader, KeepsNulInNamesAndStringsAndTellsNamesApartByIt) {
    const JsonElement root = ParseStrictJson(Utf8Bytes(R"({"a":"\u0000","a\u0000":"x\u0000y"})"));
    EXPECT_EQ(root.at("a").get<std::string>(), std::string(1, '\0'));
    EXPECT_EQ(root.at(std::string("a\0", 2)).get<std::string>(), std::string("x\0y", 3));
}

TEST(StrictJsonReader, ReadsSurrogatePairEscapesAndBigIntegers) {
    const JsonElement root = ParseStrictJson(Utf8Bytes(R"({"s":"\ud83d\ude00","n":123456789012345678901234567890})"));
    EXPECT_EQ(root.at("s").get<std::string>(), "\xF0\x9F\x98\x80");
    EXPECT_TRUE(root.at("n").is_number());
}

TEST(StrictJsonReader, SameNameInSiblingObjectsIsNoDuplicate) {
    // ParseObject makes a new set of names on each call, so 'x' may stand in the outer object, in
    // its child and in both array elements.
    EXPECT_NO_THROW((void)ParseStrictJson(Utf8Bytes(R"({"x":{"x":1},"y":[{"x":1},{"x":2}]})")));
}

} // namespace
} // namespace Korvane::Pallox::Core::Protocol
