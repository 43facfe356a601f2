#include "core/protocol/NativeMessageFraming.h"

#include "core/base/PalloxException.h"
#include "core/protocol/BufferPool.h"

#include <algorithm>
#include <array>
#include <string>

namespace Korvane::Pallox::Core::Protocol {
namespace {

constexpr std::size_t HeaderLength = 4;

// Fills the buffer unless the input ends first; returns how many bytes arrived.
std::size_t ReadFully(IInputStream& input, std::span<std::uint8_t> buffer, const std::stop_token& stopToken) {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        // One read may deliver less than asked, so the loop asks for the rest; zero bytes means
        // the input has ended.
        const std::size_t got = input.Read(buffer.subspan(filled), stopToken);
        if (got == 0) {
            break;
        }
        filled += got;
    }
    return filled;
}

// The first byte is the lowest: 34 12 00 00 gives 0x1234. The result is 64 bits wide so that
// 0xFFFFFFFF stays 4294967295 and does not turn negative.
std::int64_t DecodeLength(const std::array<std::uint8_t, HeaderLength>& header) {
    const std::uint32_t length = static_cast<std::uint32_t>(header[0]) | (static_cast<std::uint32_t>(header[1]) << 8U) |
                                 (static_cast<std::uint32_t>(header[2]) << 16U) |
                                 (static_cast<std::uint32_t>(header[3]) << 24U);
    return static_cast<std::int64_t>(length);
}

std::array<std::uint8_t, HeaderLength> EncodeLength(std::uint32_t length) {
    return {static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8U),
            static_cast<std::uint8_t>(length >> 16U), static_cast<std::uint8_t>(length >> 24U)};
}

Frame EndOfStream(std::int64_t declaredLength) {
    return {FrameKind::EndOfStream, Frame::EmptyPayload(), declaredLength};
}

} // namespace

Frame NativeMessageFraming::Read(IInputStream& input, const std::stop_token& stopToken, std::int32_t maxPayloadLength) {
    std::array<std::uint8_t, HeaderLength> header{};
    // An input that ends cleanly between frames and one cut inside the header look the same to the
    // caller: declared length 0.
    if (ReadFully(input, header, stopToken) < HeaderLength) {
        return EndOfStream(0);
    }
    const std::int64_t length = DecodeLength(header);
    // The limit is checked before the payload is allocated, so a huge declared length costs no
    // memory.
    if (length > static_cast<std::int64_t>(maxPayloadLength)) {
        if (!Drain(input, length, stopToken)) {
            return EndOfStream(length);
        }
        return {FrameKind::Oversized, Frame::EmptyPayload(), length};
    }
    if (length == 0) {
        return {FrameKind::Message, Frame::EmptyPayload(), 0};
    }
    auto payload = std::make_shared<Payload>(static_cast<std::size_t>(length));
    if (ReadFully(input, *payload, stopToken) < payload->size()) {
        return EndOfStream(length);
    }
    return {FrameKind::Message, std::move(payload), length};
}

void NativeMessageFraming::Write(IOutputStream& output, std::span<const std::uint8_t> payload,
                                 const std::stop_token& stopToken) {
    if (payload.size() > MaxWritePayloadLength) {
        throw Base::PalloxException::InvalidArgument("Message of " + std::to_string(payload.size()) +
                                                     " bytes exceeds the " + std::to_string(MaxWritePayloadLength) +
                                                     "-byte limit.");
    }
    const auto header = EncodeLength(static_cast<std::uint32_t>(payload.size()));
    output.Write(header, stopToken);
    output.Write(payload, stopToken);
    output.Flush(stopToken);
}

// A count of zero or less reads nothing and returns true.
bool NativeMessageFraming::Drain(IInputStream& input, std::int64_t count, const std::stop_token& stopToken) {
    const RentedBuffer buffer = BufferPool::Shared().Rent();
    const std::span<std::uint8_t> scratch = buffer.Bytes();
    std::int64_t remaining = count;
    while (remaining > 0) {
        // Never asks for more than remains, since extra bytes would belong to the next frame.
        const auto chunk = static_cast<std::size_t>(std::min<std::int64_t>(remaining, std::ssize(scratch)));
        const std::size_t got = input.Read(scratch.first(chunk), stopToken);
        if (got == 0) {
            return false;
        }
        remaining -= static_cast<std::int64_t>(got);
    }
    return true;
}

} // namespace Korvane::Pallox::Core::Protocol
