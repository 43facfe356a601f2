#pragma once

#include "core/protocol/ByteStreams.h"
#include "core/protocol/Frame.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stop_token>

namespace Korvane::Pallox::Core::Protocol {

// Frames on the native-messaging wire: a 4-byte little-endian length, then that many bytes of UTF-8 JSON.
// Stateless; stream failures and cancellation reach the caller unchanged.
class NativeMessageFraming {
public:
    static constexpr std::size_t MaxWritePayloadLength = 1048576;

    // Reads one frame. A payload longer than maxPayloadLength is read away so the next frame stays in step.
    [[nodiscard]] static Frame Read(IInputStream& input, const std::stop_token& stopToken,
                                    std::int32_t maxPayloadLength);

    // Writes the header and the payload as two writes, then flushes. A payload above
    // MaxWritePayloadLength is refused with ERR_INVALID_ARGUMENT before anything is written.
    static void Write(IOutputStream& output, std::span<const std::uint8_t> payload, const std::stop_token& stopToken);

    // Reads and discards count bytes through one pooled buffer; false when the input ends first.
    [[nodiscard]] static bool Drain(IInputStream& input, std::int64_t count, const std::stop_token& stopToken);
};

} // namespace Korvane::Pallox::Core::Protocol
