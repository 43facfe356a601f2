#include "core/json/JsonFormatException.h"
#include "core/json/StrictJsonReader.h"
#include "core/json/testing/FormatRefusal.h"
#include "core/json/testing/JsonTestBytes.h"
#include "core/protocol/JsonMessageReader.h"

#include <gtest/gtest.h>
#include <string>

namespace Korvane::Pallox::Core::Protocol {
namespace {

using Json::JsonFormatException;
using namespace Json::Testing;

std::optional<RequestEnvelope> Read(std::string_view payload) {
    return ReadRequestEnvelope(Json::ParseStrictJson(Utf8Bytes(payload)));
}

TEST(RequestEnvelopeRead, LiteralNullGivesNoEnvelope) {
    EXPECT_FALSE(Read("null").has_value());
    // White space is skipped on both sides of the value, so this is still the bare literal.
    EXPECT_FALSE(Read(" \n null \t").has_value());
}

TEST(RequestEnvelopeRead, EmptyObjectHasNoCommandAndUndefinedArguments) {
    const auto envelope = Read("{}");
    ASSERT_TRUE(envelope.has_value());
    EXPECT_FALSE(envelope->Command.has_value());
    EXPECT_FALSE(envelope->Arguments.has_value());
}

TEST(RequestEnvelopeRead, MembersReadTheSameInEitherOrder) {
    for (const char* payload : {R"({"command":"status","arguments":{"origin":"https://a.example"}})",
                                R"({"arguments":{"origin":"https://a.example"},"command":"status"})"}) {
        SCOPED_TRACE(payload);
        const auto envelope = Read(payload);
        ASSERT_TRUE(envelope.has_value());
        EXPECT_EQ(envelope->Command, Base::Text(u"status"));
        ASSERT_TRUE(envelope->Arguments.has_value());
        EXPECT_EQ(*envelope->Arguments, Parsed(R"({"origin":"https://a.example"})"));
    }
}

// A null command reads like an absent one, but null arguments stay as an element of kind null, so
// a caller can tell {"arguments":null} from {}.
TEST(RequestEnvelopeRead, NullCommandIsNoCommandButNullArgumentsAreKept) {
    const auto envelope = Read(R"({"command":null,"arguments":null})");
    ASSERT_TRUE(envelope.has_value());
    EXPECT_FALSE(envelope->Command.has_value());
    ASSERT_TRUE(envelope->Arguments.has_value());
    EXPECT_TRUE(envelope->Arguments->IsNull());
}

// 1e400 does not fit a double and still passes, because numbers keep their text and are not
// converted here. The unknown member 'anything' passes as well: the envelope read checks its own
// member names, not those inside the arguments.
TEST(RequestEnvelopeRead, ArgumentsOfAnyKindAndUnknownMembersInsideStayUntyped) {
    for (const char* arguments :
         {"[1,2]", "\"text\"", "7", "1e400", "false", R"({"origin":1e400,"anything":{"deep":[true,-1E-999]}})"}) {
        SCOPED_TRACE(arguments);
        const auto envelope = Read(std::string(R"({"command":"sign","arguments":)") + arguments + "}");
        ASSERT_TRUE(envelope.has_value());
        EXPECT_EQ(*envelope->Arguments, Parsed(arguments));
    }
}

TEST(RequestEnvelopeRead, CommandTextBecomesUtf16) {
    const auto envelope = Read("{\"command\":\"s\xC3\xA9\\ud83d\\ude00\\u0000\"}");
    ASSERT_TRUE(envelope.has_value());
    EXPECT_EQ(envelope->Command, Base::Text(u"s\u00E9\U0001F600") + u'\0');
}

TEST(RequestEnvelopeRead, EnvelopeIsTheFirstOfSixtyFourLevels) {
    // The count includes the envelope: nested(64) is the object plus 63 arrays, the deepest that
    // reads, and nested(65) adds one array more.
    const auto nested = [](std::size_t levels) {
        return R"({"command":"status","arguments":)" + std::string(levels - 1, '[') + std::string(levels - 1, ']') +
               "}";
    };
    EXPECT_TRUE(Read(nested(64)).has_value());
    EXPECT_THROW((void)Read(nested(65)), JsonFormatException);
}

class RequestEnvelopeRefusal : public ::testing::TestWithParam<FormatRefusal> {};

TEST_P(RequestEnvelopeRefusal, FailsTheRead) {
    ExpectFormatFault([](const std::string& payload) { return Read(payload); }, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Payloads, RequestEnvelopeRefusal,
    ::testing::Values(
        FormatRefusal{"StatusFollowedByNulAndJunk",
                      std::string(R"({"command":"status","arguments":{"origin":"https://a.example"}})") +
                          std::string(1, '\0') + "junk",
                      "expected the end of input after the value at byte offset 63, found byte 0x00."},
        FormatRefusal{"TopLevelArray", R"([{"command":"status"}])", "the request must be an object or null."},
        FormatRefusal{"TopLevelString", R"("status")", "the request must be an object or null."},
        FormatRefusal{"TopLevelNumber", "1", "the request must be an object or null."},
        FormatRefusal{"TopLevelTrue", "true", "the request must be an object or null."},
        FormatRefusal{"ThirdMember", R"({"command":"status","arguments":{},"id":1})",
                      "unknown member 'id' in the request."},
        FormatRefusal{"CapitalisedCommand", R"({"Command":"status","arguments":{}})",
                      "unknown member 'Command' in the request."},
        FormatRefusal{"CommandNumber", R"({"command":1})", "'command' must be a string or null."},
        FormatRefusal{"CommandBoolean", R"({"command":true})", "'command' must be a string or null."},
        FormatRefusal{"CommandObject", R"({"command":{}})", "'command' must be a string or null."},
        FormatRefusal{"CommandArray", R"({"command":["status"]})", "'command' must be a string or null."},
        FormatRefusal{"RepeatedOriginInArguments",
                      R"({"command":"status","arguments":{"origin":"https://a.example","origin":"https://b.example"}})",
                      "duplicate member name 'origin'."},
        FormatRefusal{"RepeatedNameInOneHash",
                      R"({"command":"sign","arguments":{"hashes":[{"id":"1","hash":"a","id":"2"}]}})",
                      "duplicate member name 'id'."}),
    RefusalName);

} // namespace
} // namespace Korvane::Pallox::Core::Protocol
