#pragma once

#include "core/base/Text.h"
#include "core/protocol/Frame.h"

namespace Korvane::Pallox::Core::Host {

// The two answers that need no request: the status (also the host's unprompted first message) and an
// error response with a code and an English message. The command processor offers them too.
class ProtocolAnswers {
public:
    [[nodiscard]] static Protocol::Payload StatusResponse();
    [[nodiscard]] static Protocol::Payload ErrorResponseBytes(const Base::Text& code, const Base::Text& message);
};

} // namespace Korvane::Pallox::Core::Host
