// Reads frames with the host's own limit from arbitrary bytes (plus a run of filler bytes, so that frames
// near and above the limit arrive whole), in short reads of a size the input chooses, and cancels the token
// at a read the input chooses. Each frame is the one a plain reading of the wire format gives at that
// point, with the limit written here as a number (the reference: ExpectedFrames); the read under a
// cancelled token ends cancelled, never with a frame; a message written back reproduces the bytes it came
// from.
#include "core/base/ArgumentErrors.h"
#include "core/host/NativeMessagingHost.h"
#include "core/protocol/NativeMessageFraming.h"
#include "core/protocol/testing/MemoryInputStream.h"
#include "core/protocol/testing/RecordingOutputStream.h"
#include "tests/fuzz/support/FuzzCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <stop_token>
#include <vector>

namespace {

using namespace Korvane::Pallox::Core::Protocol;
using namespace Korvane::Pallox::Core::Base;
namespace Fuzz = Korvane::Pallox::Tests::Fuzz;

// The largest request the host takes: 64 KiB.
constexpr std::int64_t MaxPayload = 65536;
constexpr std::size_t FillerUnit = 1024;

struct ExpectedFrame {
    FrameKind Kind = FrameKind::EndOfStream;
    std::int64_t DeclaredLength = 0;
    std::vector<std::uint8_t> Payload;
};

// The wire format read plainly: header, then the payload when allowed or the skipped bytes when not.
std::vector<ExpectedFrame> ExpectedFrames(const std::vector<std::uint8_t>& bytes) {
    std::vector<ExpectedFrame> frames;
    std::size_t at = 0;
    for (;;) {
        if (bytes.size() - at < 4) {
            frames.push_back({});
            return frames;
        }
        const std::int64_t length =
            bytes[at] | (bytes[at + 1] << 8U) | (bytes[at + 2] << 16U) | (std::int64_t{bytes[at + 3]} << 24U);
        at += 4;
        if (static_cast<std::int64_t>(bytes.size() - at) < length) {
            frames.push_back({FrameKind::EndOfStream, length, {}});
            return frames;
        }
        const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(at);
        if (length <= MaxPayload) {
            frames.push_back({FrameKind::Message, length, {begin, begin + length}});
        } else {
            frames.push_back({FrameKind::Oversized, length, {}});
        }
        at += static_cast<std::size_t>(length);
    }
}

// Cancels the token just before the read of the chosen number, so that read sees it cancelled.
class CancellingInput final : public IInputStream {
public:
    CancellingInput(IInputStream& inner, std::stop_source& source, std::size_t cancelAtRead)
        : inner_(inner), source_(source), cancelAtRead_(cancelAtRead) {}

    std::size_t Read(std::span<std::uint8_t> buffer, std::stop_token stopToken) override {
        Fuzz::Check(!stopToken.stop_requested(), "nothing is read once the token is cancelled");
        if (++reads_ == cancelAtRead_) {
            source_.request_stop();
        }
        return inner_.Read(buffer, std::move(stopToken));
    }
    [[nodiscard]] std::size_t Reads() const noexcept { return reads_; }

private:
    IInputStream& inner_;
    std::stop_source& source_;
    std::size_t cancelAtRead_;
    std::size_t reads_ = 0;
};

void CheckFrame(const Frame& frame, const ExpectedFrame& expected) {
    Fuzz::Check(frame.Kind == expected.Kind && frame.DeclaredLength == expected.DeclaredLength,
                "each frame has the kind and length the wire format gives");
    Fuzz::Check(frame.Payload != nullptr && std::equal(frame.Payload->begin(), frame.Payload->end(),
                                                       expected.Payload.begin(), expected.Payload.end()),
                "each frame carries the payload the wire format gives");
    Fuzz::Check(frame.Kind == FrameKind::Message || frame.Payload == Frame::EmptyPayload(),
                "frames without payload share the empty one");
}

void CheckWrittenBack(const Frame& frame, const std::vector<std::uint8_t>& bytes, std::size_t consumedEnd) {
    Testing::RecordingOutputStream output;
    NativeMessageFraming::Write(output, *frame.Payload, {});
    std::vector<std::uint8_t> written;
    for (const auto& event : output.Events()) {
        written.insert(written.end(), event.Bytes.begin(), event.Bytes.end());
    }
    Fuzz::Check(written.size() <= consumedEnd &&
                    std::equal(written.begin(), written.end(),
                               bytes.begin() + static_cast<std::ptrdiff_t>(consumedEnd - written.size())),
                "a message written back reproduces the bytes it came from");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    // Byte 0: the most a read hands out (1 to 16 bytes, or all at once); byte 1: the read that cancels
    // (0: none); byte 2: from 184 on, 0 to 71 kibibytes of filler after the bytes (below, none, which keeps
    // most runs short).
    const std::size_t chunk = data[0] % 17U == 16U ? SIZE_MAX : (data[0] % 17U) + 1U;
    const std::size_t cancelAtRead = data[1];
    std::vector<std::uint8_t> bytes(data + 3, data + size);
    constexpr std::uint8_t FillerFrom = 184;
    bytes.resize(bytes.size() + (data[2] >= FillerFrom ? (data[2] - FillerFrom) * FillerUnit : 0), 0x20);

    const std::vector<ExpectedFrame> expected = ExpectedFrames(bytes);
    Testing::MemoryInputStream memory(bytes, chunk);
    std::stop_source source;
    CancellingInput input(memory, source, cancelAtRead);
    for (const ExpectedFrame& next : expected) {
        std::optional<Frame> frame;
        try {
            frame = NativeMessageFraming::Read(input, source.get_token(),
                                               Korvane::Pallox::Core::Host::NativeMessagingHost::MaxRequestLength);
        } catch (const OperationCanceledException&) {
            Fuzz::Check(cancelAtRead != 0 && input.Reads() == cancelAtRead,
                        "a read ends cancelled exactly when the token was cancelled");
            return 0;
        }
        CheckFrame(*frame, next);
        if (frame->Kind == FrameKind::Message) {
            CheckWrittenBack(*frame, bytes, memory.Position());
        }
    }
    Fuzz::Check(memory.Position() == bytes.size(), "the input is read to its end");
    Fuzz::Check(cancelAtRead == 0 || input.Reads() < cancelAtRead, "a cancelled token never goes unnoticed");
    return 0;
}
