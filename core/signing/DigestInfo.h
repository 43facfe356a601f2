#pragma once

#include "core/signing/ValidatedSignRequest.h"

#include <cstdint>
#include <optional>
#include <span>

namespace Korvane::Pallox::Core::Signing {

// The recognition of a SHA-256 DigestInfo; part of HashSigning.
class DigestInfo {
public:
    // The hash inside a DER SHA-256 DigestInfo, or none for anything else.
    [[nodiscard]] static std::optional<Sha256Hash> TryExtractSha256(std::span<const std::uint8_t> digestInfo) noexcept;
};

} // namespace Korvane::Pallox::Core::Signing
