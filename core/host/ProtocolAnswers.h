#pragma once

#include "core/protocol/Frame.h"

#include <string_view>

namespace Korvane::Pallox::Core::Host {

// The two answers that need no request: the status (also the host's unprompted first message) and an
// error response with a code and an English message (both UTF-8).
class ProtocolAnswers {
public:
    [[nodiscard]] static Protocol::Payload StatusResponse();
    [[nodiscard]] static Protocol::Payload ErrorResponseBytes(std::string_view code, std::string_view message);
};

} // namespace Korvane::Pallox::Core::Host
