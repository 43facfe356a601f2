/*
 * Tests the strict reader from both sides. A table of bad inputs runs through two parameterised
 * tests, one for the fault text under the default settings and one for what the lenient settings
 * make of the same bytes. The single tests after it cover what must be accepted: the depth limit,
 * member order, escapes, number text, names reused in other objects, lone surrogates and the bound
 * on values. FaultOf and LenientlyRead turn exceptions into plain values, so that a row can be
 * checked by comparison.
 */
#include "core/json/JsonFormatException.h"
#include "core/json/JsonWriter.h"
#include "core/json/StrictJsonReader.h"
#include "core/json/testing/JsonTestBytes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace Korvane::Pallox::Core::Json {
namespace {

using ::testing::HasSubstr;
using Testing::IsPrintableAscii;
using Testing::Parsed;
using Testing::Utf8Bytes;

// Nested(3) gives {"a":[[]]}. `levels` must be at least 2: with 1 the member would have no value,
// and with 0 the subtraction would wrap around.
std::string Nested(std::size_t levels) {
    // Arrays inside one object: the object is the first level.
    return "{\"a\":" + std::string(levels - 1, '[') + std::string(levels - 1, ']') + "}";
}

// The signing API's answers: a byte-order mark skipped, strings read lossily.
constexpr JsonReaderSettings Lenient{.SkipByteOrderMark = true, .Strings = StringDecoding::Lossy};

std::string FaultOf(const std::string& input) {
    // Only the format fault is caught; an exception of an unrelated type escapes and fails the
    // test.
    try {
        (void)ParseStrictJson(Utf8Bytes(input));
    } catch (const JsonFormatException& fault) {
        // The text is copied into the returned string before the exception object goes away.
        return fault.what();
    }
    // No row expects this text, so an input that is wrongly accepted fails the comparison and
    // shows why.
    return "read without fault";
}

// The compact text of what the lenient settings read, or none when they refuse the input too.
std::optional<std::string> LenientlyRead(const std::string& input) {
    // The result is written back as compact text, so a row can state the expected tree as one
    // ASCII string in which lone surrogates and U+FFFD stay visible.
    try {
        return ToCompactJson(ParseStrictJson(Utf8Bytes(input), Lenient));
    } catch (const JsonFormatException&) {
        return std::nullopt;
    }
}

struct Refusal {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores, as GoogleTest demands.
    const char* name;
    // A std::string rather than a pointer, because some inputs hold NUL bytes that would cut a C
    // string short.
    std::string input;
    const char* fault; // a part of the wire's description
    // What the lenient settings read instead; none when they refuse it as well.
    std::optional<std::string> lenient = std::nullopt;
};

// Each row of the table runs through both TEST_P bodies below.
class StrictJsonRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(StrictJsonRefusal, FailsWithAPrintableDescription) {
    const std::string fault = FaultOf(GetParam().input);
    // A row may name the exact offset or only the kind of fault. For [01] it is offset 2: the 0 is
    // already a whole number, so the reader wants a comma or bracket and finds '1'.
    EXPECT_THAT(fault, HasSubstr(GetParam().fault));
    // Parts of the input are quoted in the description, so they must be made printable: a name of
    // 'a' and NUL is shown as 'a?'. The fault text is streamed to show what failed.
    EXPECT_TRUE(IsPrintableAscii(fault)) << fault;
}

TEST_P(StrictJsonRefusal, TheLenientSettingsDifferOnlyInByteOrderMarkAndStrings) {
    // A row without a fourth value expects none, so faults of structure must be refused by both
    // settings. Two names of the single bytes FF and FE are refused here too: read lossily both
    // become U+FFFD, which makes them duplicates.
    EXPECT_EQ(LenientlyRead(GetParam().input), GetParam().lenient);
}

// Offsets count bytes from 0: in {"command":"status",} the comma is byte 19 and the brace that is
// refused byte 20. The encoded surrogate ED A0 80 starts at byte 12 but is reported at 13, since
// ED may begin a valid sequence and A0 is what breaks it. Read lossily, C0 AF gives two U+FFFD, ED
// A0 80 three and the cut-off E2 82 one. Inputs with a NUL inside the literal are built with an
// explicit length, which must be kept in step with the text when a row is changed.
INSTANTIATE_TEST_SUITE_P(
    Inputs, StrictJsonRefusal,
    ::testing::Values(
        Refusal{"Empty", "", "expected a value at byte offset 0, found the end of input."},
        Refusal{"WhiteSpaceOnly", " \r\n\t", "expected a value at byte offset 4, found the end of input."},
        Refusal{"NotJson", "status", "expected a value at byte offset 0, found 's'."},
        Refusal{"ByteOrderMark", "\xEF\xBB\xBF{}", "byte-order mark", "{}"},
        Refusal{"ByteOrderMarkAfterWhiteSpace", " \xEF\xBB\xBF{}", "found byte 0xEF."},
        Refusal{"LineComment", "{} // note", "expected the end of input after the value at byte offset 3, found '/'."},
        Refusal{"BlockComment", "{/* note */}", "expected a member name at byte offset 1, found '/'."},
        Refusal{"TrailingCommaInObject", R"({"command":"status",})", "expected a member name at byte offset 20"},
        Refusal{"TrailingCommaInArray", R"({"arguments":[1,]})", "expected a value at byte offset 16, found ']'."},
        Refusal{"SecondValue", "{} {}", "expected the end of input after the value at byte offset 3, found '{'."},
        Refusal{"NulAfterTheValue", std::string(R"({"command":"status"})") + std::string(1, '\0') + "junk",
                "expected the end of input after the value at byte offset 20, found byte 0x00."},
        Refusal{"NulAfterWhiteSpace", std::string("{} \0", 4), "at byte offset 3, found byte 0x00."},
        Refusal{"NulBeforeTheValue", std::string("\0{}", 3), "expected a value at byte offset 0, found byte 0x00."},
        Refusal{"NulBetweenMembers", std::string("{\"a\":1\0}", 8), "expected ',' or '}' at byte offset 6"},
        Refusal{"RawNulInString", std::string("{\"a\":\"x\0\"}", 10), "a control character that is not escaped"},
        Refusal{"OverlongUtf8", "{\"command\":\"\xC0\xAF\"}", "ill-formed UTF-8 at byte offset 12.",
                R"({"command":"\uFFFD\uFFFD"})"},
        Refusal{"EncodedSurrogate", "{\"command\":\"\xED\xA0\x80\"}", "ill-formed UTF-8 at byte offset 13.",
                R"({"command":"\uFFFD\uFFFD\uFFFD"})"},
        Refusal{"AboveTheLastCodePoint", "[\"\xF4\x90\x80\x80\"]", "ill-formed UTF-8",
                R"(["\uFFFD\uFFFD\uFFFD\uFFFD"])"},
        Refusal{"TruncatedUtf8", "[\"\xE2\x82\"]", "ill-formed UTF-8", R"(["\uFFFD"])"},
        Refusal{"InvalidUtf8InName", "{\"\xFF\":1}", "ill-formed UTF-8", R"({"\uFFFD":1})"},
        Refusal{"NamesAlikeOnlyWhenReadLossily", "{\"\xFF\":1,\"\xFE\":2}", "ill-formed UTF-8"},
        Refusal{"LoneHighSurrogateEscape", R"({"command":"\ud800"})", "a high surrogate escape without a low",
                R"({"command":"\uD800"})"},
        Refusal{"HighSurrogateBeforeAnotherEscape", R"(["\ud800\u0041"])", "is followed by no low surrogate",
                R"(["\uD800A"])"},
        Refusal{"LoneLowSurrogateEscape", R"({"command":"\udc00x"})", "a low surrogate escape without a high",
                R"({"command":"\uDC00x"})"},
        Refusal{"LoneSurrogateNameTwice", R"({"\ud800":1,"\ud800":2})", "a high surrogate escape without a low"},
        Refusal{"ShortUnicodeEscape", R"(["\u12"])", "expected a hexadecimal digit at byte offset 6, found '\"'."},
        Refusal{"UnknownEscape", R"(["\x"])", "after a backslash at byte offset 3, found 'x'."},
        Refusal{"RawControlCharacter", "{\"command\":\"a\nb\"}", "a control character that is not escaped"},
        Refusal{"UnclosedString", R"({"command":"status)", "expected '\"' to close the string"},
        Refusal{"UnclosedObject", "{", "expected a member name at byte offset 1, found the end of input."},
        Refusal{"SingleQuotedString", "'a'", "expected a value at byte offset 0, found '\''."},
        Refusal{"NonHexadecimalEscape", R"("\u12G4")", "expected a hexadecimal digit at byte offset 5, found 'G'."},
        Refusal{"LeadingZero", "[01]", "expected ',' or ']' at byte offset 2, found '1'."},
        Refusal{"PlusSign", "[+1]", "expected a value at byte offset 1, found '+'."},
        Refusal{"BareMinus", "[-]", "expected a digit at byte offset 2, found ']'."},
        Refusal{"NoFractionDigits", "[1.]", "expected a digit at byte offset 3, found ']'."},
        Refusal{"NoIntegerDigits", "[.5]", "expected a value at byte offset 1, found '.'."},
        Refusal{"NoExponentDigits", "[1e+]", "expected a digit at byte offset 4, found ']'."},
        Refusal{"HexadecimalNumber", "[0x10]", "found 'x'."},
        Refusal{"NotANumber", "[NaN]", "expected a value at byte offset 1, found 'N'."},
        Refusal{"TruncatedLiteral", "[tru]", "expected the literal true at byte offset 4, found ']'."},
        Refusal{"CapitalisedLiteral", "[Null]", "found 'N'."},
        Refusal{"MissingColon", R"({"a" 1})", "expected ':' at byte offset 5, found '1'."},
        Refusal{"UnquotedName", "{a:1}", "expected a member name at byte offset 1, found 'a'."},
        Refusal{"UnclosedArray", "[1,2", "expected ',' or ']' at byte offset 4, found the end of input."},
        Refusal{"DuplicateName", R"({"command":"a","command":"b"})", "duplicate member name 'command'"},
        Refusal{"DuplicateNameAfterUnescaping", R"({"command":"a","\u0063ommand":"b"})", "duplicate member name"},
        Refusal{"DuplicateNameDeepInArrays", R"({"arguments":[[{"x":1,"y":{},"x":2}]]})", "duplicate member name 'x'"},
        Refusal{"DuplicateNameWithNul", R"({"a\u0000":1,"a\u0000":2})", "duplicate member name 'a?'"},
        Refusal{"SixtyFiveLevels", Nested(65), "nesting deeper than 64 levels"},
        Refusal{"FarTooDeep", std::string(200000, '['), "nesting deeper than 64 levels"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(StrictJsonReader, ReadsSixtyFourLevelsOfObjectsAndArraysTogether) {
    // One object and 63 arrays, exactly at the limit.
    EXPECT_NO_THROW((void)ParseStrictJson(Utf8Bytes(Nested(64))));
    // Four containers are opened by hand, object, array, object, array, and 60 more arrays make
    // 64. The mix shows that both kinds share one count.
    const std::string objects = R"({"a":[{"b":[)" + std::string(60, '[') + std::string(60, ']') + "]}]}";
    EXPECT_NO_THROW((void)ParseStrictJson(Utf8Bytes(objects)));
    // The same text inside one more array puts the innermost array at level 65.
    EXPECT_THROW((void)ParseStrictJson(Utf8Bytes("[" + objects + "]")), JsonFormatException);
}

TEST(StrictJsonReader, BuildsTheWholeTreeInDocumentOrder) {
    // The blanks around the root are part of the test: white space may stand before and after the
    // value.
    const JsonElement root = ParseStrictJson(Utf8Bytes(R"( {"b":[1,-2,2.5,true,false,null,"x",{}],"a":{"c":[]}} )"));
    const JsonElement expected = JsonElement::Object({
        {"b", JsonElement::Array({JsonElement::Number("1"), JsonElement::Number("-2"), JsonElement::Number("2.5"),
                                  JsonElement::Boolean(true), JsonElement::Boolean(false), JsonElement(),
                                  JsonElement::String("x"), JsonElement::Object()})},
        {"a", JsonElement::Object({{"c", JsonElement::Array()}})},
    });
    // The expected numbers are given as text, so the comparison also shows that 2.5 and -2 were
    // not converted.
    EXPECT_EQ(root, expected);
    // The same members in the other order must not compare equal; otherwise the check above could
    // not prove that the order was kept.
    EXPECT_NE(root, Parsed(R"({"a":{"c":[]},"b":[1,-2,2.5,true,false,null,"x",{}]})"));
}

TEST(StrictJsonReader, KeepsNulInNamesAndStringsAndTellsNamesApartByIt) {
    // "a" and "a" followed by NUL are two names. A comparison that stopped at the NUL would report
    // a duplicate and throw.
    const JsonElement root = ParseStrictJson(Utf8Bytes(R"({"a":"\u0000","a\u0000":"x\u0000y"})"));
    EXPECT_EQ(root.Find("a")->Scalar(), std::string(1, '\0'));
    // The lengths are given because a plain literal would end at its first NUL, and the lookup
    // would then find the member "a".
    EXPECT_EQ(root.Find(std::string("a\0", 2))->Scalar(), std::string("x\0y", 3));
}

TEST(StrictJsonReader, UnescapesEveryEscapeAndKeepsUtf8AsItCame) {
    // The second string spells three characters as escapes and the third holds the same ones as
    // raw UTF-8 of two, three and four bytes. The literal is split because a raw string cannot
    // contain \x bytes.
    const JsonElement root = ParseStrictJson(Utf8Bytes(R"(["\"\\\/\b\f\n\r\t","\u00e9\u20AC\ud83d\ude00",)"
                                                       "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"]"));
    ASSERT_EQ(root.Elements().size(), 3U);
    EXPECT_EQ(root.Elements()[0].Scalar(), "\"\\/\b\f\n\r\t");
    EXPECT_EQ(root.Elements()[1].Scalar(), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    // Once read, nothing tells an escaped character from a raw one.
    EXPECT_EQ(root.Elements()[2], root.Elements()[1]);
}

TEST(StrictJsonReader, EveryNumberIsAValueThatKeepsItsText) {
    // Several of these would not survive conversion to a double: 1e400 is beyond its range,
    // -1E-400 would shrink to zero, and the thirty-digit integer would lose digits.
    for (const char* number : {"0", "-0", "7", "-12", "0.5", "2.50", "1e400", "-1E-400", "1e+2", "1E-0",
                               "123456789012345678901234567890", "0.000000000000000000000000000001e-99999"}) {
        // Names the number in a failure message, which would otherwise not say which pass of the
        // loop failed.
        SCOPED_TRACE(number);
        const JsonElement root = Parsed(std::string("{\"n\":") + number + "}");
        EXPECT_EQ(root.Find("n")->GetKind(), JsonElement::Kind::Number);
        EXPECT_EQ(root.Find("n")->Scalar(), number);
    }
}

TEST(StrictJsonReader, SameNameInSiblingObjectsIsNoDuplicate) {
    // Covers an object inside a member of the same name and two objects side by side in an array;
    // a set of names shared by the whole text would refuse both.
    EXPECT_NO_THROW((void)ParseStrictJson(Utf8Bytes(R"({"x":{"x":1},"y":[{"x":1},{"x":2}]})")));
}

TEST(StrictJsonReader, LenientStringsKeepTheCodeUnitsOfTheirEscapes) {
    const JsonElement root =
        ParseStrictJson(Utf8Bytes(R"({"pair":"\ud83d\ude00","lone":"\ud800","apart":"\ud800x\udc00",)"
                                  R"("beforePair":"\ud800\ud83d\ude00","beforeRaw":"\ud800)"
                                  "\xF0\x9F\x98\x80\",\"replacement\":\"\\ufffd\"}"),
                        Lenient);
    // A proper pair is joined under the lenient settings too.
    EXPECT_EQ(root.Find("pair")->Scalar(), "\xF0\x9F\x98\x80");
    // The lone half stays D800 instead of turning into U+FFFD, as ill-formed bytes do.
    EXPECT_EQ(root.Find("lone")->Utf16(), Base::Text(1, u'\xD800'));
    // A high and a low half with a letter between them are not a pair, so three units stay.
    EXPECT_EQ(root.Find("apart")->Utf16(), (Base::Text{u'\xD800', u'x', u'\xDC00'}));
    // The first D800 finds another high half after it and stays alone; the second high half still
    // joins its low one.
    EXPECT_EQ(root.Find("beforePair")->Utf16(), (Base::Text{u'\xD800', u'\xD83D', u'\xDE00'}));
    // The character after the lone half is an escape pair in one text and raw bytes in the other,
    // and the code units are the same: D800, D83D, DE00.
    EXPECT_EQ(root.Find("beforeRaw")->Utf16(), root.Find("beforePair")->Utf16());
    // A real U+FFFD in the text must stay distinct from a lone surrogate, or two different strings
    // would become one.
    EXPECT_NE(root.Find("replacement")->Scalar(), root.Find("lone")->Scalar());
    // Writing back yields the same escapes, in upper case, with the raw character now an escape
    // pair.
    EXPECT_EQ(ToCompactJson(root),
              R"({"pair":"\uD83D\uDE00","lone":"\uD800","apart":"\uD800x\uDC00","beforePair":"\uD800\uD83D\uDE00",)"
              R"("beforeRaw":"\uD800\uD83D\uDE00","replacement":"\uFFFD"})");
}

TEST(StrictJsonReader, ABoundOnTheValuesRefusesATextAsSoonAsItPassesIt) {
    // The other settings keep their defaults, so only the count differs from a strict read.
    const JsonReaderSettings fiveValues{.MaxValues = 5};
    // The array counts as a value, each element as one, a member's value as one.
    EXPECT_NO_THROW((void)ParseStrictJson(Utf8Bytes("[0,0,0,0]"), fiveValues));
    // The object, the array and three zeros make five; the name "a" is not counted.
    EXPECT_NO_THROW((void)ParseStrictJson(Utf8Bytes(R"({"a":[0,0,0]})"), fiveValues));
    // The array and five zeros make six, one over the bound.
    EXPECT_THROW((void)ParseStrictJson(Utf8Bytes("[0,0,0,0,0]"), fiveValues), JsonTooLargeException);
    // Before the rest of the text would be found not to be JSON, and not when a fault comes first.
    EXPECT_THROW((void)ParseStrictJson(Utf8Bytes(R"({"a":[0,0,0,0]} x)"), fiveValues), JsonTooLargeException);
    // The x is the fourth value and fails as a format fault before the count could reach six.
    EXPECT_THROW((void)ParseStrictJson(Utf8Bytes("[0,0,x,0,0,0]"), fiveValues), JsonFormatException);
}

} // namespace
} // namespace Korvane::Pallox::Core::Json
