/*
 * Maps a caught exception to the error body for the client. ErrorForFailure rethrows it so that
 * the catch clauses can sort it by type. Known refusals keep their own message, and the rest goes
 * to Unexpected, which logs one line and words a general error.
 */
#include "core/host/RequestFailure.h"

#include "core/base/ArgumentErrors.h"
#include "core/base/PalloxException.h"
#include "core/host/FailureDescription.h"
#include "core/json/JsonFormatException.h"

#include <string>

namespace Korvane::Pallox::Core::Host {

namespace {

// A platform's message may not be UTF-8; bytes that do not decode show as U+FFFD rather than lose the answer.
Base::Text TextOfMessage(const std::string& message) {
    try {
        return Base::Utf16FromUtf8(message);
    } catch (const Base::InvalidUtf8Exception&) {
        Base::Text text;
        // Once decoding has failed, every byte from 0x80 up is replaced, even those of valid
        // sequences: the two bytes of an e with an acute accent become two U+FFFD, while ASCII
        // stays readable.
        for (const char byte : message) {
            const auto unit = static_cast<unsigned char>(byte);
            text.push_back(unit < 0x80 ? static_cast<char16_t>(unit) : u'\uFFFD');
        }
        return text;
    }
}

Protocol::ErrorBody Unexpected(const std::exception_ptr& failure, const std::optional<Base::Text>& command,
                               const PalloxOptions::LogSink& log) {
    const std::string typeName = FailureTypeName(failure);
    const std::string message = FailureMessage(failure);
    const std::string commandText = command ? Base::Utf8FromUtf16(*command) : std::string();
    // Without a sink the line is skipped and the answer stays the same. The log gets the message's
    // raw bytes; only the answer goes through TextOfMessage.
    if (log) {
        log("unexpected " + typeName + " in '" + commandText + "': " + message);
    }
    // An empty optional compares unequal to u"sign", so a failure before the command was known
    // gets InvalidArgument.
    const char* code = command == u"sign" ? Base::ErrorCodes::SigningFailed : Base::ErrorCodes::InvalidArgument;
    return {Base::Utf16FromUtf8(code), TextOfMessage("Unexpected helper error (" + typeName + "): " + message)};
}

} // namespace

std::optional<Protocol::ErrorBody> ErrorForFailure(const std::exception_ptr& failure,
                                                   const std::optional<Base::Text>& command, bool requestCancelled,
                                                   const PalloxOptions::LogSink& log) {
    try {
        // failure must not be null, since rethrow_exception requires an exception to throw.
        std::rethrow_exception(failure);
    } catch (const Base::PalloxException& refusal) {
        return Protocol::ErrorBody{Base::Utf16FromUtf8(refusal.Code()), TextOfMessage(refusal.Message())};
    } catch (const Json::JsonFormatException& malformed) {
        return Protocol::ErrorBody{Base::Utf16FromUtf8(Base::ErrorCodes::InvalidArgument),
                                   TextOfMessage(std::string("Malformed request: ") + malformed.what())};
    } catch (const Base::OperationCanceledException&) {
        // Both conditions are needed: a cancellation nobody requested is answered as unexpected,
        // and so is another failure after a stop request.
        if (requestCancelled) {
            return std::nullopt;
        }
        return Unexpected(failure, command, log);
    } catch (...) {
        return Unexpected(failure, command, log);
    }
}

} // namespace Korvane::Pallox::Core::Host
