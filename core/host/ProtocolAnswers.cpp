/*
 * Builds the status and error answers as JSON payloads from constants and the given texts alone,
 * so neither needs a parsed request or a PalloxCommands object.
 */
#include "core/host/ProtocolAnswers.h"

#include "core/base/Text.h"
#include "core/protocol/JsonMessageWriter.h"
#include "core/protocol/Messages.h"
#include "core/protocol/PalloxProtocol.h"

namespace Korvane::Pallox::Core::Host {

Protocol::Payload ProtocolAnswers::StatusResponse() {
    return Protocol::WriteJson(
        Protocol::StatusResult{Protocol::PalloxProtocol::Version(), Base::Text(Protocol::PalloxProtocol::ProtocolId)});
}

Protocol::Payload ProtocolAnswers::ErrorResponseBytes(const Base::Text& code, const Base::Text& message) {
    return Protocol::WriteJson(Protocol::ErrorResponse{Protocol::ErrorBody{code, message}});
}

} // namespace Korvane::Pallox::Core::Host
