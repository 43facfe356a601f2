#pragma once

#include "core/protocol/Messages.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Korvane::Pallox::Core::Protocol {

// The protocol's JSON mapping: strict reads of the requests, exact writes of the answers. Every read
// failure is a JsonFormatException. It holds no state, so the shared instance serves any thread.
class PalloxJsonContext {
public:
    [[nodiscard]] static const PalloxJsonContext& Default();

    // None when the payload is the JSON literal null. Repeated member names are refused anywhere in the
    // payload, "arguments" included; its contents are kept untyped.
    [[nodiscard]] std::optional<RequestEnvelope> ReadRequestEnvelope(std::span<const std::uint8_t> payload) const;
    // None when the element is JSON null.
    [[nodiscard]] std::optional<CommonArguments> ReadCommonArguments(const JsonElement& arguments) const;
    [[nodiscard]] std::optional<SignArguments> ReadSignArguments(const JsonElement& arguments) const;

    [[nodiscard]] std::vector<std::uint8_t> Write(const StatusResult& status) const;
    [[nodiscard]] std::vector<std::uint8_t> Write(const CertificateListResult& list) const;
    [[nodiscard]] std::vector<std::uint8_t> Write(const SignResult& result) const;
    [[nodiscard]] std::vector<std::uint8_t> Write(const ErrorResponse& error) const;
};

} // namespace Korvane::Pallox::Core::Protocol
