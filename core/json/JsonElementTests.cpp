/*
 * Tests how JSON values are built, copied, compared and searched. Refusals run from one table that
 * pairs a building step with the parameter name its exception must carry. One helper makes a list
 * with a repeated name that is long enough for the sorted duplicate check; the refusal test uses
 * it whole, and the test of distinct names drops its last entry first. Some results are read back
 * through ToCompactJson, so those tests depend on the writer too.
 */
#include "core/base/ArgumentErrors.h"
#include "core/json/JsonElement.h"
#include "core/json/JsonWriter.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Korvane::Pallox::Core::Json {
namespace {

using Base::ArgumentException;
using Base::Text;

TEST(JsonElement, CopiesAreDeep) {
    const JsonElement original = JsonElement::Object({{"list", JsonElement::Array({JsonElement::Number("1.50")})}});
    JsonElement copy = original;
    copy.Add("extra", JsonElement::Boolean(true));
    EXPECT_EQ(ToCompactJson(original), R"({"list":[1.50]})");
    // The added member comes last because members keep the order in which they were given.
    EXPECT_EQ(ToCompactJson(copy), R"({"list":[1.50],"extra":true})");
    EXPECT_NE(copy, original);
}

// Makes 41 members, above the 16 that are compared pairwise. The two m7 stand at positions 7 and
// 40, so they become neighbours through sorting alone.
std::vector<JsonElement::Member> ManyMembersAndOneTwice() {
    std::vector<JsonElement::Member> members;
    members.reserve(41);
    for (int index = 0; index < 40; ++index) {
        members.push_back({"m" + std::to_string(index), {}});
    }
    // The repeated name must stay last, since another test removes it with pop_back.
    members.push_back({"m7", {}});
    return members;
}

TEST(JsonElement, BuildingRefusesWhatJsonCannotSay) {
    struct Refused {
        const char* what;
        void (*build)();
        const char* param;
    };
    const Refused cases[] = {
        {"a number with two points", [] { (void)JsonElement::Number("1.5.0"); }, "text"},
        {"an empty number", [] { (void)JsonElement::Number(""); }, "text"},
        {"a number with a leading zero", [] { (void)JsonElement::Number("01"); }, "text"},
        {"a name twice in an object",
         [] {
             (void)JsonElement::Object({{"a", {}}, {"b", {}}, {"a", {}}});
         },
         "members"},
        {"a name twice in a large object", [] { (void)JsonElement::Object(ManyMembersAndOneTwice()); }, "members"},
        {"a name added twice",
         [] {
             // The object itself is valid, so the refusal comes from Add and names "name", not
             // "members".
             JsonElement::Object({{"a", {}}}).Add("a", {});
         },
         "name"},
        {"a member added to an array", [] { JsonElement::Array().Add("a", {}); }, "this"},
        {"an element appended to an object", [] { JsonElement::Object().Append({}); }, "this"},
        {"an element appended to a string", [] { JsonElement::String("x").Append({}); }, "this"},
    };
    for (const Refused& test : cases) {
        try {
            test.build();
            // Reached when the step threw nothing; the failure is recorded and the loop goes on to
            // the next case.
            ADD_FAILURE() << "built " << test.what;
        } catch (const ArgumentException& refusal) {
            EXPECT_EQ(refusal.ParamName(), test.param) << test.what;
        }
    }
}

TEST(JsonElement, ObjectsOfAnySizeWithDistinctNamesAreBuilt) {
    std::vector<JsonElement::Member> members = ManyMembersAndOneTwice();
    members.pop_back();
    EXPECT_EQ(JsonElement::Object(members).Members().size(), 40U);
    // Names are compared byte by byte, so case counts and so does a trailing NUL. The explicit
    // length 2 keeps that NUL; without it the third name would be a second "a".
    EXPECT_NO_THROW((void)JsonElement::Object({{"a", {}}, {"A", {}}, {std::string("a\0", 2), {}}}));
}

TEST(JsonElement, IntegersAreNumbersOfTheirDecimalText) {
    // The lowest 64-bit value is written as a subtraction because 9223372036854775808 does not fit
    // a signed 64-bit literal before the minus is applied.
    EXPECT_EQ(JsonElement::Integer(-9223372036854775807 - 1), JsonElement::Number("-9223372036854775808"));
    EXPECT_EQ(JsonElement::Integer(0).Scalar(), "0");
    EXPECT_TRUE(JsonElement::Integer(2).IsValue());
    EXPECT_TRUE(JsonElement::Boolean(false).IsValue());
    EXPECT_TRUE(JsonElement::String("").IsValue());
    EXPECT_FALSE(JsonElement().IsValue());
    EXPECT_FALSE(JsonElement::Array().IsValue());
    EXPECT_FALSE(JsonElement::Object().IsValue());
}

// UTF-16 texts go in and come back out unchanged, lone surrogates and all, and strings are equal exactly
// when their texts are.
TEST(JsonElement, StringsOfUtf16TextsKeepEveryCodeUnit) {
    const Text texts[] = {
        u"",
        u"plain",
        u"Jos\u00E9 \u20AC \U0001F600",
        Text(1, u'\xD800'),
        Text{u'\xDC00', u'\xD800'},
        Text{u'\xD800', u'\xD83D', u'\xDE00', u'\xDFFF'},
        Text(u"nul\0inside", 10),
    };
    for (const Text& text : texts) {
        const JsonElement value = JsonElement::String(text);
        EXPECT_EQ(value.Utf16(), text);
        for (const Text& other : texts) {
            // Compares each of the seven texts with all seven, itself included, so both equal and
            // unequal outcomes are checked.
            EXPECT_EQ(value == JsonElement::String(other), text == other);
        }
    }
    EXPECT_EQ(JsonElement::String(u"\u00E9\U0001F600").Scalar(), "\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(JsonElement::String(u"\u00E9"), JsonElement::String(std::string("\xC3\xA9")));
    // Bytes a string of UTF-8 should not hold read as U+FFFD.
    EXPECT_EQ(JsonElement::String(std::string("a\xFF\xE2\x82")).Utf16(), u"a\uFFFD\uFFFD");
    EXPECT_EQ(ToCompactJson(JsonElement::String(std::string("a\xFF"))), R"("a\uFFFD")");
}

TEST(JsonElement, FindsAMemberByItsExactName) {
    const JsonElement object = JsonElement::Object({{"a", JsonElement::Integer(1)}, {"A", JsonElement::Integer(2)}});
    ASSERT_NE(object.Find("A"), nullptr);
    EXPECT_EQ(object.Find("A")->Scalar(), "2");
    EXPECT_EQ(object.Find("b"), nullptr);
    // Find does not descend: the object inside the array has an "a", but the array has no members.
    EXPECT_EQ(JsonElement::Array({object}).Find("a"), nullptr);
}

} // namespace
} // namespace Korvane::Pallox::Core::Json
