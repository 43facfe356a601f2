/*
 * Covers the outcomes of ErrorForFailure: a known failure with its own text, a cancellation
 * without an answer, and an unexpected error with a log line. A last test checks the type names
 * that those unexpected errors show. The failures come from make_exception_ptr, so no test has to
 * throw and catch anything itself.
 */
#include "core/base/ArgumentErrors.h"
#include "core/base/PalloxException.h"
#include "core/certificates/CryptographicException.h"
#include "core/host/FailureDescription.h"
#include "core/host/RequestFailure.h"
#include "core/json/JsonFormatException.h"
#include "core/prompts/PromptUnavailableException.h"

#include <gtest/gtest.h>
#include <new>
#include <string>
#include <vector>

namespace Korvane::Pallox::Core::Host {
namespace {

using Base::Text;

// Keeps both effects of one call together, so a test can check what would be sent and also that
// nothing, or exactly one line, was logged.
struct Answer {
    std::optional<Protocol::ErrorBody> error;
    std::vector<std::string> logged;
};

// The cancelled flag takes the place of the request's stop token. The sink writes into the local
// answer by reference, which is fine because it runs only during the call.
Answer AnswerFor(const std::exception_ptr& failure, const std::optional<Text>& command, bool cancelled = false) {
    Answer answer;
    answer.error =
        ErrorForFailure(failure, command, cancelled, [&](const std::string& line) { answer.logged.push_back(line); });
    return answer;
}

TEST(RequestFailure, KnownFailuresAnswerWithTheirOwnCodeAndMessageAndLogNothing) {
    struct Case {
        std::exception_ptr failure;
        Text code;
        Text message;
    };
    // Both cases run as "sign", whose unexpected failures would get ERR_SIGNING_FAILED. The codes
    // expected here therefore also show that the command has no influence on a known failure.
    const Case cases[] = {
        {std::make_exception_ptr(Base::PalloxException("ERR_WRONG_PASSWORD", "Wrong certificate password.")),
         u"ERR_WRONG_PASSWORD", u"Wrong certificate password."},
        {std::make_exception_ptr(Json::JsonFormatException("unexpected end of input at byte 0")),
         u"ERR_INVALID_ARGUMENT", u"Malformed request: unexpected end of input at byte 0"},
    };
    for (const auto& [failure, code, message] : cases) {
        const auto answer = AnswerFor(failure, u"sign");
        // Has to be an ASSERT: the next lines dereference the optional, which is undefined when it
        // is empty.
        ASSERT_TRUE(answer.error.has_value());
        EXPECT_EQ(answer.error->Code, code);
        EXPECT_EQ(answer.error->Message, message);
        EXPECT_TRUE(answer.logged.empty());
    }
}

TEST(RequestFailure, ACancellationOfTheRequestItselfAnswersNothing) {
    // Type and flag must both say cancelled. The table in the next test holds the two halves: a
    // cancellation with the flag false, and a bad_alloc with the flag true, both of which are
    // answered.
    const auto answer = AnswerFor(std::make_exception_ptr(Base::OperationCanceledException()), u"sign", true);
    EXPECT_FALSE(answer.error.has_value());
    EXPECT_TRUE(answer.logged.empty());
}

TEST(RequestFailure, AnythingElseIsAnUnexpectedErrorOfTheCommandWithOneLogLine) {
    struct Case {
        std::exception_ptr failure;
        std::optional<Text> command;
        bool cancelled;
        Text code;
        Text message;
        std::string logged;
    };
    // In the "caf" case the lone byte FF makes the whole message undecodable, so C3, A9 and FF
    // each turn into U+FFFD while the log keeps the raw bytes. Its command "Sign" is not "sign",
    // hence ERR_INVALID_ARGUMENT. The thrown int carries no message, so its text ends right after
    // the colon and space. A missing command shows as '' in the log.
    const Case cases[] = {
        {std::make_exception_ptr(std::runtime_error("disk on fire")), u"sign", false, u"ERR_SIGNING_FAILED",
         u"Unexpected helper error (runtime_error): disk on fire", "unexpected runtime_error in 'sign': disk on fire"},
        {std::make_exception_ptr(std::runtime_error("disk on fire")), u"list-certificates", false,
         u"ERR_INVALID_ARGUMENT", u"Unexpected helper error (runtime_error): disk on fire",
         "unexpected runtime_error in 'list-certificates': disk on fire"},
        // A cancellation the request did not ask for is a fault like any other.
        {std::make_exception_ptr(Base::OperationCanceledException()), u"sign", false, u"ERR_SIGNING_FAILED",
         u"Unexpected helper error (OperationCanceledException): The operation was canceled.",
         "unexpected OperationCanceledException in 'sign': The operation was canceled."},
        {std::make_exception_ptr(std::bad_alloc()), std::nullopt, true, u"ERR_INVALID_ARGUMENT",
         u"Unexpected helper error (bad_alloc): std::bad_alloc", "unexpected bad_alloc in '': std::bad_alloc"},
        {std::make_exception_ptr(std::runtime_error("caf\xc3\xa9 \xff")), u"Sign", false, u"ERR_INVALID_ARGUMENT",
         u"Unexpected helper error (runtime_error): caf\uFFFD\uFFFD \uFFFD",
         "unexpected runtime_error in 'Sign': caf\xc3\xa9 \xff"},
        {std::make_exception_ptr(42), u"status", false, u"ERR_INVALID_ARGUMENT", u"Unexpected helper error (int): ",
         "unexpected int in 'status': "},
    };
    for (const auto& [failure, command, cancelled, code, message, logged] : cases) {
        const auto answer = AnswerFor(failure, command, cancelled);
        ASSERT_TRUE(answer.error.has_value());
        EXPECT_EQ(answer.error->Code, code);
        EXPECT_EQ(answer.error->Message, message);
        // Comparing the whole vector also proves the count: a second log line would fail the test
        // just as a missing one would.
        EXPECT_EQ(answer.logged, std::vector<std::string>{logged});
    }
}

TEST(FailureTypeName, NamesTheProjectsFailuresByTheirOwnClass) {
    // The standard types show that the name comes from the object's own class: invalid_argument
    // derives from logic_error, yet must not be reported under its base's name.
    const std::pair<std::exception_ptr, std::string> cases[] = {
        {std::make_exception_ptr(Base::PalloxException("ERR_INVALID_ARGUMENT", "x")), "PalloxException"},
        {std::make_exception_ptr(Base::ArgumentNullException("data")), "ArgumentNullException"},
        {std::make_exception_ptr(Base::ArgumentException("x", "data")), "ArgumentException"},
        {std::make_exception_ptr(Base::IOException("x")), "IOException"},
        {std::make_exception_ptr(Base::InvalidUtf8Exception("x")), "InvalidUtf8Exception"},
        {std::make_exception_ptr(Certificates::CryptographicException(-1, "x")), "CryptographicException"},
        {std::make_exception_ptr(Prompts::PromptUnavailableException("x")), "PromptUnavailableException"},
        {std::make_exception_ptr(std::invalid_argument("x")), "invalid_argument"},
        {std::make_exception_ptr(std::logic_error("x")), "logic_error"},
        {std::make_exception_ptr(std::bad_optional_access()), "bad_optional_access"},
    };
    for (const auto& [failure, name] : cases) {
        EXPECT_EQ(FailureTypeName(failure), name);
    }
}

} // namespace
} // namespace Korvane::Pallox::Core::Host
