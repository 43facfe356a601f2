/*
 * Turns a caught exception into the error body of an answer, or into nothing. ErrorForFailure
 * rethrows the exception and lets the catch clauses, tried in order, choose the rule. What has no
 * rule of its own goes to Unexpected, which logs a line and builds a general message. Exception
 * messages pass through a tolerant conversion, so undecodable bytes do not raise a second failure.
 */
#include "core/host/RequestFailure.h"

#include "core/host/FailureDescription.h"
#include "core/protocol/ArgumentErrors.h"
#include "core/protocol/JsonFormatException.h"
#include "core/protocol/PalloxException.h"

#include <string>

namespace Korvane::Pallox::Core::Host {

namespace {

// A platform's message may not be UTF-8; bytes that do not decode show as U+FFFD rather than lose the answer.
Protocol::Text TextOfMessage(const std::string& message) {
    try {
        return Protocol::Utf16FromUtf8(message);
    } catch (const Protocol::InvalidUtf8Exception&) {
        Protocol::Text text;
        // One bad byte sends the whole message through here, so valid multi-byte characters are
        // replaced too: a two-byte character becomes two U+FFFD, while ASCII stays.
        for (const char byte : message) {
            // Where char is signed, a byte such as 0xC3 would be negative and pass the test for
            // ASCII.
            const auto unit = static_cast<unsigned char>(byte);
            text.push_back(unit < 0x80 ? static_cast<char16_t>(unit) : u'\uFFFD');
        }
        return text;
    }
}

Protocol::ErrorBody Unexpected(const std::exception_ptr& failure, const std::optional<Protocol::Text>& command,
                               const PalloxOptions::LogSink& log) {
    const std::string typeName = FailureTypeName(failure);
    const std::string message = FailureMessage(failure);
    const std::string commandText = command ? Protocol::Utf8FromUtf16(*command) : std::string();
    // An empty sink is allowed and only skips the log line.
    if (log) {
        log("unexpected " + typeName + " in '" + commandText + "': " + message);
    }
    // The comparison is exact: "Sign" or a missing command gets InvalidArgument.
    const char* code = command == u"sign" ? Protocol::ErrorCodes::SigningFailed : Protocol::ErrorCodes::InvalidArgument;
    return {Protocol::Utf16FromUtf8(code), TextOfMessage("Unexpected helper error (" + typeName + "): " + message)};
}

} // namespace

std::optional<Protocol::ErrorBody> ErrorForFailure(const std::exception_ptr& failure,
                                                   const std::optional<Protocol::Text>& command, bool requestCancelled,
                                                   const PalloxOptions::LogSink& log) {
    try {
        // The pointer must hold an exception; rethrowing a null one is undefined behaviour.
        std::rethrow_exception(failure);
    } catch (const Protocol::PalloxException& refusal) {
        return Protocol::ErrorBody{Protocol::Utf16FromUtf8(refusal.Code()), TextOfMessage(refusal.Message())};
    } catch (const Protocol::JsonFormatException& malformed) {
        return Protocol::ErrorBody{Protocol::Utf16FromUtf8(Protocol::ErrorCodes::InvalidArgument),
                                   TextOfMessage(std::string("Malformed request: ") + malformed.what())};
    } catch (const Protocol::OperationCanceledException&) {
        // The flag matters for a cancellation only; other failures are answered even when it is
        // set.
        if (requestCancelled) {
            return std::nullopt;
        }
        return Unexpected(failure, command, log);
    } catch (...) {
        return Unexpected(failure, command, log);
    }
}

} // namespace Korvane::Pallox::Core::Host
