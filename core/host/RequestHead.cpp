/*
 * Splits a request's bytes into command, arguments and origin, refusing an empty envelope or
 * arguments that are not an object.
 */
#include "core/host/RequestHead.h"

#include "core/base/PalloxException.h"
#include "core/json/StrictJsonReader.h"
#include "core/protocol/JsonMessageReader.h"

namespace Korvane::Pallox::Core::Host {

namespace {

std::optional<Base::Text> OriginMember(const Protocol::JsonElement& arguments) {
    // A missing origin and one that is not a string, such as 42, both give nullopt and no error,
    // which leaves the decision to the caller's origin check.
    const Protocol::JsonElement* member = arguments.Find("origin");
    if (member == nullptr || !member->IsString()) {
        return std::nullopt;
    }
    return Base::Utf16FromUtf8(member->Scalar());
}

} // namespace

RequestHead ReadRequestHead(std::span<const std::uint8_t> payload) {
    auto envelope = Protocol::ReadRequestEnvelope(Json::ParseStrictJson(payload));
    if (!envelope) {
        throw Base::PalloxException::InvalidArgument("Empty request.");
    }
    if (!envelope->Arguments || !envelope->Arguments->IsObject()) {
        throw Base::PalloxException::InvalidArgument("arguments must be an object.");
    }
    // Must be read before the next line moves the arguments away.
    auto origin = OriginMember(*envelope->Arguments);
    return {std::move(envelope->Command), std::move(*envelope->Arguments), std::move(origin)};
}

} // namespace Korvane::Pallox::Core::Host
