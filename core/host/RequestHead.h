#pragma once

#include "core/base/Text.h"
#include "core/protocol/Messages.h"

#include <cstdint>
#include <optional>
#include <span>

namespace Korvane::Pallox::Core::Host {

// What every request shows before its command runs.
struct RequestHead {
    std::optional<Base::Text> Command;
    // Always a JSON object.
    Protocol::JsonElement Arguments;
    // The "origin" member of the arguments when it is a JSON string; the one origin that is checked.
    std::optional<Base::Text> Origin;
};

// The envelope through the protocol's JSON mapping (its refusals are JsonFormatException); JSON null is
// "Empty request.", arguments missing or not an object "arguments must be an object.".
[[nodiscard]] RequestHead ReadRequestHead(std::span<const std::uint8_t> payload);

} // namespace Korvane::Pallox::Core::Host
