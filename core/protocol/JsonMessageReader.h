#pragma once

#include "core/protocol/Messages.h"

#include <optional>

namespace Korvane::Pallox::Core::Protocol {

// Typed reads of the incoming messages from parsed JSON. JSON null gives none; every other misfit
// (a kind, an unknown member, text that is not UTF-8) throws JsonFormatException.
[[nodiscard]] std::optional<RequestEnvelope> ReadRequestEnvelope(const JsonElement& value);
[[nodiscard]] std::optional<CommonArguments> ReadCommonArguments(const JsonElement& value);
[[nodiscard]] std::optional<SignArguments> ReadSignArguments(const JsonElement& value);

} // namespace Korvane::Pallox::Core::Protocol
