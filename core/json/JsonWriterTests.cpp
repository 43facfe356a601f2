/*
 * Checks the writer in both layouts. Most texts come from the strict reader, so those tests cover
 * reader and writer as a pair; the layout test builds its tree by hand and depends on the writer
 * alone.
 */
#include "core/json/JsonWriter.h"
#include "core/json/StrictJsonReader.h"
#include "core/json/testing/JsonTestBytes.h"

#include <gtest/gtest.h>
#include <string>

namespace Korvane::Pallox::Core::Json {
namespace {

using Testing::Utf8Bytes;

constexpr JsonReaderSettings Lenient{.SkipByteOrderMark = true, .Strings = StringDecoding::Lossy};

// Text that is read and written back unchanged, with either settings: numbers keep their text, order and
// nesting stay.
TEST(JsonWriter, CompactTextSurvivesReadingUnchanged) {
    for (const std::string text : {
             R"({"amount":1.50,"big":123456789012345678901234,"negativeZero":-0,"exponent":1E+2,"tiny":-0.000e-5})",
             R"([1,2.0,[3,{"a":[]}],{},"x",true,false,null])",
             R"({"z":1,"a":2,"m":{"b":null}})",
             R"("\u00E9\u20AC\uD83D\uDE00")",
         }) {
        // This works only for texts already in the writer's own form: no white space, upper-case
        // hexadecimal digits and non-ASCII characters as escapes.
        EXPECT_EQ(ToCompactJson(ParseStrictJson(Utf8Bytes(text))), text);
        EXPECT_EQ(ToCompactJson(ParseStrictJson(Utf8Bytes(text), Lenient)), text);
    }
}

TEST(JsonWriter, WhiteSpaceIsDroppedAndEscapesAreWrittenInTheSystemForm) {
    const JsonElement value =
        ParseStrictJson(Utf8Bytes(" {\n\t\"a\" : [ 1 , \"<p>&'+`\\\"\\\\\\/\" ] , \"b\":\"\\u00e9\\n\xC3\xA9\" }\r\n"));
    EXPECT_EQ(ToCompactJson(value),
              R"({"a":[1,"\u003Cp\u003E\u0026\u0027\u002B\u0060\u0022\\/"],"b":"\u00E9\n\u00E9"})");
}

TEST(JsonWriter, IndentedTextPutsEachMemberAndElementOnALineOfItsOwn) {
    const JsonElement value = JsonElement::Object({
        {"name", JsonElement::String("a<b")},
        {"list", JsonElement::Array({JsonElement::String("x"), JsonElement::Integer(2)})},
        {"empty", JsonElement::Array()},
        {"nested", JsonElement::Object({{"none", JsonElement()}, {"inner", JsonElement::Object()}})},
        {"last", JsonElement::Boolean(true)},
    });
    // "x" stands two levels deep and so gets four blanks; the bracket that closes its list goes
    // back to two.
    EXPECT_EQ(ToIndentedJson(value), "{\r\n"
                                     "  \"name\": \"a\\u003Cb\",\r\n"
                                     "  \"list\": [\r\n"
                                     "    \"x\",\r\n"
                                     "    2\r\n"
                                     "  ],\r\n"
                                     "  \"empty\": [],\r\n"
                                     "  \"nested\": {\r\n"
                                     "    \"none\": null,\r\n"
                                     "    \"inner\": {}\r\n"
                                     "  },\r\n"
                                     "  \"last\": true\r\n"
                                     "}");
    // An empty root shows that no line end is written before the closing bracket.
    EXPECT_EQ(ToIndentedJson(JsonElement::Array()), "[]");
    EXPECT_EQ(ToIndentedJson(JsonElement::String(u"\xD800")), R"("\uD800")");
}

} // namespace
} // namespace Korvane::Pallox::Core::Json
