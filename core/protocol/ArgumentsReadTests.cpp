/*
 * Checks how parsed JSON becomes typed arguments, for the common set and for sign. The tests parse
 * a literal, read it and look at the members, or expect a JsonFormatException. Refusals of sign
 * arguments are kept in one table that runs through a parameterised test, where the wording of the
 * description counts too; the last tests only ask that the read throws.
 */
#include "core/json/JsonFormatException.h"
#include "core/json/testing/FormatRefusal.h"
#include "core/json/testing/JsonTestBytes.h"
#include "core/protocol/JsonMessageReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

namespace Korvane::Pallox::Core::Protocol {
namespace {

using Json::JsonFormatException;
using namespace Json::Testing;
using ::testing::ElementsAre;
using ::testing::Optional;

TEST(CommonArgumentsRead, ReadsOriginAndLang) {
    const auto arguments = ReadCommonArguments(Parsed(R"({"lang":"en","origin":"https://a.example"})"));
    ASSERT_TRUE(arguments.has_value());
    EXPECT_EQ(arguments->Origin, Base::Text(u"https://a.example"));
    EXPECT_EQ(arguments->Lang, Base::Text(u"en"));
}

TEST(CommonArgumentsRead, MissingAndNullMembersGiveNoValueAndNullGivesNoArguments) {
    const auto arguments = ReadCommonArguments(Parsed(R"({"lang":null})"));
    ASSERT_TRUE(arguments.has_value());
    EXPECT_FALSE(arguments->Origin.has_value());
    EXPECT_FALSE(arguments->Lang.has_value());
    // A default-made element is JSON null here. It yields no arguments at all, unlike the object
    // above, which yields arguments whose members are empty.
    EXPECT_FALSE(ReadCommonArguments(JsonElement()).has_value());
}

// The envelope hands its arguments on as JSON that is not yet checked member by member:
// certificateId is refused only when they are read as common arguments, since it belongs to sign.
TEST(CommonArgumentsRead, AnEnvelopeThatReadsCanStillCarryArgumentsThatDoNot) {
    const auto envelope = ReadRequestEnvelope(
        Parsed(R"({"command":"status","arguments":{"origin":"https://a.example","certificateId":"1"}})"));
    ASSERT_TRUE(envelope.has_value() && envelope->Arguments.has_value());
    EXPECT_THROW((void)ReadCommonArguments(*envelope->Arguments), JsonFormatException);
}

TEST(SignArgumentsRead, ReadsEveryMemberInOrder) {
    const auto arguments = ReadSignArguments(Parsed(R"({
        "origin":"https://a.example","lang":"pt","certificateId":"c1","hashFunction":"SHA-256",
        "hashes":[{"id":"h1","hash":"AAA="},null,{"hash":"BBB="}],
        "documents":["contrato.pdf",null]})"));
    ASSERT_TRUE(arguments.has_value());
    EXPECT_EQ(arguments->Origin, Base::Text(u"https://a.example"));
    EXPECT_EQ(arguments->Lang, Base::Text(u"pt"));
    EXPECT_EQ(arguments->CertificateId, Base::Text(u"c1"));
    EXPECT_EQ(arguments->HashFunction, Base::Text(u"SHA-256"));
    // Asserted, not just expected, because the lines below dereference the list and index into it.
    ASSERT_TRUE(arguments->Hashes.has_value());
    ASSERT_EQ(arguments->Hashes->size(), 3U);
    EXPECT_EQ((*arguments->Hashes)[0]->Id, Base::Text(u"h1"));
    EXPECT_EQ((*arguments->Hashes)[0]->Hash, Base::Text(u"AAA="));
    // The null keeps its place as an empty entry, so the third hash is still found at index 2.
    EXPECT_FALSE((*arguments->Hashes)[1].has_value());
    EXPECT_FALSE((*arguments->Hashes)[2]->Id.has_value());
    EXPECT_EQ((*arguments->Hashes)[2]->Hash, Base::Text(u"BBB="));
    EXPECT_THAT(arguments->Documents, Optional(ElementsAre(Optional(Base::Text(u"contrato.pdf")), std::nullopt)));
}

// An empty list arrives as a list of size 0, null as no list, and [null] as a list of size 1 whose
// entry is empty. Code that uses the arguments can therefore tell a list that was not given from
// one that was given with nothing in it.
TEST(SignArgumentsRead, NullAndEmptyListsStayApart) {
    const auto empty = ReadSignArguments(Parsed(R"({"hashes":[],"documents":null})"));
    ASSERT_TRUE(empty.has_value());
    EXPECT_THAT(empty->Hashes, Optional(::testing::IsEmpty()));
    EXPECT_FALSE(empty->Documents.has_value());
    const auto oneNull = ReadSignArguments(Parsed(R"({"hashes":[null]})"));
    ASSERT_TRUE(oneNull.has_value());
    ASSERT_TRUE(oneNull->Hashes.has_value());
    ASSERT_EQ(oneNull->Hashes->size(), 1U);
    EXPECT_FALSE(oneNull->Hashes->front().has_value());
}

// Carries one row of the table below into the test body.
class SignArgumentsRefusal : public ::testing::TestWithParam<FormatRefusal> {};

TEST_P(SignArgumentsRefusal, FailsTheRead) {
    ExpectFormatFault([](const std::string& arguments) { return ReadSignArguments(Parsed(arguments)); }, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, SignArgumentsRefusal,
    ::testing::Values(
        FormatRefusal{"NotAnObject", R"(["origin"])", "the arguments must be an object or null."},
        FormatRefusal{"UnknownMember", R"({"hashes":[],"password":"x"})",
                      "unknown member 'password' in the arguments."},
        FormatRefusal{"CapitalisedMember", R"({"CertificateId":"c1"})",
                      "unknown member 'CertificateId' in the arguments."},
        FormatRefusal{"OriginNumber", R"({"origin":443})", "'origin' must be a string or null."},
        FormatRefusal{"CertificateIdObject", R"({"certificateId":{}})", "'certificateId' must be a string or null."},
        FormatRefusal{"HashesObject", R"({"hashes":{"id":"1"}})", "'hashes' must be an array or null."},
        FormatRefusal{"HashesString", R"({"hashes":"AAA="})", "'hashes' must be an array or null."},
        FormatRefusal{"HashElementString", R"({"hashes":[{"id":"1"},"AAA="]})",
                      "'hashes[1]' must be an object or null."},
        FormatRefusal{"HashElementArray", R"({"hashes":[[]]})", "'hashes[0]' must be an object or null."},
        FormatRefusal{"HashUnknownMember", R"({"hashes":[{"id":"1","Hash":"AAA="}]})",
                      "unknown member 'Hash' in hashes[0]."},
        FormatRefusal{"HashIdNumber", R"({"hashes":[null,{"id":2}]})", "'hashes[1].id' must be a string or null."},
        FormatRefusal{"DocumentsNumberElement", R"({"documents":["a",3]})", "'documents[1]' must be a string or null."},
        FormatRefusal{"DocumentsString", R"({"documents":"a"})", "'documents' must be an array or null."},
        FormatRefusal{"UnknownMemberNameIsMadePrintable", "{\"o\\u0000\\u00e9\":1}",
                      "unknown member 'o\?\?\?' in the arguments."}),
    RefusalName);

TEST(ArgumentsRead, CommonArgumentsRefuseMembersOfSignAndWrongKinds) {
    for (const char* arguments :
         {R"({"origin":"https://a.example","certificateId":"c1"})", R"({"lang":["en"]})", R"("https://a.example")"}) {
        // The loop runs three texts in one test, so the trace names the one that failed.
        SCOPED_TRACE(arguments);
        EXPECT_THROW((void)ReadCommonArguments(Parsed(arguments)), JsonFormatException);
    }
}

// 0xC3 opens a two-byte sequence and needs a byte from 0x80 to 0xBF next; 0x28 is an opening
// parenthesis, so the text is ill-formed.
TEST(ArgumentsRead, TextThatIsNotUtf8IsAFormatFault) {
    // A tree built in memory has not been through the parser's UTF-8 check.
    const JsonElement arguments =
        JsonElement::Object({{"documents", JsonElement::Array({JsonElement::String("\xC3\x28")})}});
    EXPECT_THROW((void)ReadSignArguments(arguments), JsonFormatException);
}

} // namespace
} // namespace Korvane::Pallox::Core::Protocol
