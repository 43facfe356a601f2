#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Korvane::Pallox::Core::Protocol {

using Payload = std::vector<std::uint8_t>;

enum class FrameKind : std::uint8_t {
    // The input ended: before a complete header, or inside a payload.
    EndOfStream = 0,
    // A complete payload of at most the maximum length.
    Message = 1,
    // The declared length was above the maximum; the payload was read and discarded.
    Oversized = 2,
};

// One message read from the browser. Payload is never null; frames without one share a single empty
// payload, and payloads compare by identity.
struct Frame {
    FrameKind Kind = FrameKind::EndOfStream;
    std::shared_ptr<const Protocol::Payload> Payload = EmptyPayload();
    // The header's unsigned 32-bit value, 0 when no complete header arrived.
    std::int64_t DeclaredLength = 0;

    bool operator==(const Frame&) const = default;

    [[nodiscard]] static const std::shared_ptr<const Protocol::Payload>& EmptyPayload();
};

} // namespace Korvane::Pallox::Core::Protocol
