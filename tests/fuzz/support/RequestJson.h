#pragma once

#include "core/protocol/Messages.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace Korvane::Pallox::Tests::Fuzz {

// The incoming messages written back as JSON, for the round trip through the reader: every member, absent
// values as null; the raw arguments as they were kept.
[[nodiscard]] std::vector<std::uint8_t> WriteRequest(const Core::Protocol::RequestEnvelope& envelope);
[[nodiscard]] std::vector<std::uint8_t> WriteRequest(const Core::Protocol::CommonArguments& arguments);
[[nodiscard]] std::vector<std::uint8_t> WriteRequest(const Core::Protocol::SignArguments& arguments);

// Whether an independent reading of the value (the oracle's) fits the message type: an object of the type's
// member names with the value kinds each accepts, or null.
[[nodiscard]] bool FitsEnvelope(const nlohmann::ordered_json& value);
[[nodiscard]] bool FitsCommonArguments(const nlohmann::ordered_json& value);
[[nodiscard]] bool FitsSignArguments(const nlohmann::ordered_json& value);

// Whether our reading of a value that fits holds exactly what the oracle's value holds: none for null, and
// every member's text, list and element as the oracle has it.
[[nodiscard]] bool Matches(const std::optional<Core::Protocol::RequestEnvelope>& ours,
                           const nlohmann::ordered_json& oracle);
[[nodiscard]] bool Matches(const std::optional<Core::Protocol::CommonArguments>& ours,
                           const nlohmann::ordered_json& oracle);
[[nodiscard]] bool Matches(const std::optional<Core::Protocol::SignArguments>& ours,
                           const nlohmann::ordered_json& oracle);

// Member by member; the incoming types have no equality of their own.
[[nodiscard]] bool Same(const std::optional<Core::Protocol::RequestEnvelope>& a,
                        const std::optional<Core::Protocol::RequestEnvelope>& b);
[[nodiscard]] bool Same(const std::optional<Core::Protocol::CommonArguments>& a,
                        const std::optional<Core::Protocol::CommonArguments>& b);
[[nodiscard]] bool Same(const std::optional<Core::Protocol::SignArguments>& a,
                        const std::optional<Core::Protocol::SignArguments>& b);

} // namespace Korvane::Pallox::Tests::Fuzz
