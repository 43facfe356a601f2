#pragma once

#include "core/protocol/Frame.h"
#include "core/protocol/Text.h"

namespace Korvane::Pallox::Core::Host {

// The two answers that need no request: the status (also the host's unprompted first message) and an
// error response with a code and an English message. The command processor offers them too.
class ProtocolAnswers {
public:
    [[nodiscard]] static Protocol::Payload StatusResponse();
    [[nodiscard]] static Protocol::Payload ErrorResponseBytes(const Protocol::Text& code,
                                                              const Protocol::Text& message);
};

} // namespace Korvane::Pallox::Core::Host
