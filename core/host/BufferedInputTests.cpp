/*
 * Checks how BufferedInput turns the small reads of NativeMessageFraming into reads of the input
 * below it. ChunkedInput plays that input and records the size of each read asked of it, so a test
 * can compare both the frames received and the reads they cost. One further test checks that a
 * stop wins over bytes already buffered.
 */
#include "core/base/ArgumentErrors.h"
#include "core/host/BufferedInput.h"
#include "core/host/testing/HostConnection.h"
#include "core/protocol/NativeMessageFraming.h"

#include <deque>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Korvane::Pallox::Core::Host {
namespace {

using ::testing::ElementsAre;
using Bytes = std::vector<std::uint8_t>;

// Hands out its chunks as the pipe would: at most one chunk per read, cut to the size asked for.
class ChunkedInput final : public Protocol::IInputStream {
public:
    explicit ChunkedInput(std::deque<Bytes> chunks) : chunks_(std::move(chunks)) {}

    std::size_t Read(std::span<std::uint8_t> buffer, std::stop_token stopToken) override {
        if (stopToken.stop_requested()) {
            throw Base::OperationCanceledException();
        }
        asked_.push_back(buffer.size());
        // Returning 0 means the end of the stream. An empty chunk would read the same way, so
        // chunks should hold at least one byte.
        if (chunks_.empty()) {
            return 0;
        }
        Bytes& chunk = chunks_.front();
        const std::size_t count = std::min(buffer.size(), chunk.size());
        std::copy_n(chunk.begin(), count, buffer.begin());
        // What the caller had no room for stays at the front: a 44-byte chunk read with 16 leaves
        // 28 for the next read.
        chunk.erase(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(count));
        if (chunk.empty()) {
            chunks_.pop_front();
        }
        return count;
    }

    // The size of every read asked of this input, in order.
    [[nodiscard]] const std::vector<std::size_t>& Asked() const noexcept { return asked_; }

private:
    std::deque<Bytes> chunks_;
    std::vector<std::size_t> asked_;
};

Bytes Joined(const Bytes& first, const Bytes& second) {
    Bytes all = first;
    all.insert(all.end(), second.begin(), second.end());
    return all;
}

// Dereferences Payload without looking at Kind, so it is only for frames that carry a payload.
std::string PayloadOf(const Protocol::Frame& frame) {
    return {frame.Payload->begin(), frame.Payload->end()};
}

TEST(BufferedInput, ABurstOfFramesCostsOneReadOfTheInput) {
    ChunkedInput input({Joined(Testing::Framed("first"), Testing::Framed("second"))});
    BufferedInput buffered(input, 64);
    EXPECT_EQ(PayloadOf(Protocol::NativeMessageFraming::Read(buffered, {}, 100)), "first");
    EXPECT_EQ(PayloadOf(Protocol::NativeMessageFraming::Read(buffered, {}, 100)), "second");
    // Both frames, 9 and 10 bytes with their 4-byte headers, fit in the one read of 64. This is
    // checked before the last Read, which finds the buffer empty and asks the input again.
    EXPECT_THAT(input.Asked(), ElementsAre(64));
    EXPECT_EQ(Protocol::NativeMessageFraming::Read(buffered, {}, 100).Kind, Protocol::FrameKind::EndOfStream);
}

TEST(BufferedInput, APayloadLargerThanTheBufferIsReadStraightIntoItsOwnBytes) {
    // The frame is 44 bytes. After the header, 12 payload bytes are left in the buffer; the
    // remaining 28 exceed its 16, so that read bypasses it.
    const std::string payload(40, 'p');
    ChunkedInput input({Testing::Framed(payload)});
    BufferedInput buffered(input, 16);
    EXPECT_EQ(PayloadOf(Protocol::NativeMessageFraming::Read(buffered, {}, 100)), payload);
    // The header's read brings in 16 bytes; the payload's other 28 go straight to their destination.
    EXPECT_THAT(input.Asked(), ElementsAre(16, 28));
}

TEST(BufferedInput, AStopIsSeenEvenWithBytesBuffered) {
    ChunkedInput input({Joined(Testing::Framed("first"), Testing::Framed("second"))});
    BufferedInput buffered(input, 64);
    std::stop_source stop;
    EXPECT_EQ(PayloadOf(Protocol::NativeMessageFraming::Read(buffered, stop.get_token(), 100)), "first");
    // The second frame is already buffered here. The stop makes BufferedInput drop it and call the
    // input, whose refusal is the exception expected.
    stop.request_stop();
    EXPECT_THROW((void)Protocol::NativeMessageFraming::Read(buffered, stop.get_token(), 100),
                 Base::OperationCanceledException);
}

} // namespace
} // namespace Korvane::Pallox::Core::Host
