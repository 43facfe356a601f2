/*
 * Builds answers as JSON payloads by filling a message struct and handing it to the JSON writer;
 * no state is kept between calls.
 */
#include "core/host/ProtocolAnswers.h"

#include "core/protocol/JsonMessageWriter.h"
#include "core/protocol/Messages.h"
#include "core/protocol/PalloxProtocol.h"
#include "core/protocol/Text.h"

namespace Korvane::Pallox::Core::Host {

Protocol::Payload ProtocolAnswers::StatusResponse() {
    return Protocol::WriteJson(Protocol::StatusResult{Protocol::PalloxProtocol::Version(),
                                                      Protocol::Text(Protocol::PalloxProtocol::ProtocolId)});
}

// Code and message sit one level down, in an ErrorBody inside the ErrorResponse.
Protocol::Payload ProtocolAnswers::ErrorResponseBytes(const Protocol::Text& code, const Protocol::Text& message) {
    return Protocol::WriteJson(Protocol::ErrorResponse{Protocol::ErrorBody{code, message}});
}

} // namespace Korvane::Pallox::Core::Host
