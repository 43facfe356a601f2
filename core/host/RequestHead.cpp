#include "core/host/RequestHead.h"

#include "core/protocol/PalloxException.h"
#include "core/protocol/PalloxJsonContext.h"

namespace Korvane::Pallox::Core::Host {

namespace {

std::optional<Protocol::Text> OriginMember(const Protocol::JsonElement& arguments) {
    const auto member = arguments.find("origin");
    if (member == arguments.end() || !member->is_string()) {
        return std::nullopt;
    }
    return Protocol::Utf16FromUtf8(member->get_ref<const std::string&>());
}

} // namespace

RequestHead ReadRequestHead(std::span<const std::uint8_t> payload) {
    auto envelope = Protocol::PalloxJsonContext::Default().ReadRequestEnvelope(payload);
    if (!envelope) {
        throw Protocol::PalloxException::InvalidArgument("Empty request.");
    }
    if (!envelope->Arguments || !envelope->Arguments->is_object()) {
        throw Protocol::PalloxException::InvalidArgument("arguments must be an object.");
    }
    auto origin = OriginMember(*envelope->Arguments);
    return {std::move(envelope->Command), std::move(*envelope->Arguments), std::move(origin)};
}

} // namespace Korvane::Pallox::Core::Host
