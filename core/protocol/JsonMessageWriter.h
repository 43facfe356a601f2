#pragma once

#include "core/protocol/Messages.h"

#include <cstdint>
#include <vector>

namespace Korvane::Pallox::Core::Protocol {

// The outgoing answers as compact UTF-8 JSON: members in their fixed order, absent values as null, text
// escaped to printable ASCII. No byte-order mark and no terminator.
[[nodiscard]] std::vector<std::uint8_t> WriteJson(const StatusResult& status);
[[nodiscard]] std::vector<std::uint8_t> WriteJson(const CertificateListResult& list);
[[nodiscard]] std::vector<std::uint8_t> WriteJson(const SignResult& result);
[[nodiscard]] std::vector<std::uint8_t> WriteJson(const ErrorResponse& error);

} // namespace Korvane::Pallox::Core::Protocol
