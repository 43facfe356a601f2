// Reads frames from arbitrary bytes until the input ends, checking what every frame promises, and writes
// each message back to check that it reproduces the bytes it came from.
#include "core/protocol/NativeMessageFraming.h"
#include "core/protocol/testing/MemoryInputStream.h"
#include "core/protocol/testing/RecordingOutputStream.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace {

using namespace Korvane::Pallox::Core::Protocol;

constexpr std::int32_t MaxPayload = 64;

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void CheckFrame(const Frame& frame) {
    Check(frame.Payload != nullptr);
    Check(frame.DeclaredLength >= 0 && frame.DeclaredLength <= 0xFFFFFFFFLL);
    switch (frame.Kind) {
    case FrameKind::Message:
        Check(frame.DeclaredLength <= MaxPayload);
        Check(std::ssize(*frame.Payload) == frame.DeclaredLength);
        break;
    case FrameKind::Oversized:
        Check(frame.DeclaredLength > MaxPayload);
        Check(frame.Payload == Frame::EmptyPayload());
        break;
    case FrameKind::EndOfStream:
        Check(frame.Payload == Frame::EmptyPayload());
        break;
    }
}

void CheckRoundTrip(const Frame& frame, const std::uint8_t* consumedEnd) {
    Testing::RecordingOutputStream output;
    NativeMessageFraming::Write(output, *frame.Payload, {});
    std::vector<std::uint8_t> written;
    for (const auto& event : output.Events()) {
        written.insert(written.end(), event.Bytes.begin(), event.Bytes.end());
    }
    Check(std::equal(written.begin(), written.end(), consumedEnd - std::ssize(written)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte sets how many bytes each read hands out, so short reads are explored too.
    const std::size_t chunk = (data[0] % 16U) + 1U;
    Testing::MemoryInputStream input(std::vector<std::uint8_t>(data + 1, data + size), chunk);
    for (;;) {
        const Frame frame = NativeMessageFraming::Read(input, {}, MaxPayload);
        CheckFrame(frame);
        if (frame.Kind == FrameKind::EndOfStream) {
            Check(input.Position() == size - 1);
            return 0;
        }
        if (frame.Kind == FrameKind::Message) {
            CheckRoundTrip(frame, data + 1 + input.Position());
        }
    }
}
