#include "core/base/ArgumentErrors.h"
#include "core/base/PalloxException.h"
#include "core/protocol/BufferPool.h"
#include "core/protocol/NativeMessageFraming.h"
#include "core/protocol/testing/GeneratedInputStream.h"
#include "core/protocol/testing/MemoryInputStream.h"
#include "core/protocol/testing/RecordingOutputStream.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Korvane::Pallox::Core::Protocol {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Testing::GeneratedInputStream;
using Testing::MemoryInputStream;
using Testing::RecordingOutputStream;
using Event = RecordingOutputStream::Event;

// Small enough that the cases can sit exactly at the limit (8) and one above it (9).
constexpr std::int32_t SmallMax = 8;

// Spells out the little-endian header on its own, so the tests do not lean on the encoder they
// check.
Bytes Header(std::uint32_t length) {
    return {static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8U),
            static_cast<std::uint8_t>(length >> 16U), static_cast<std::uint8_t>(length >> 24U)};
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

Bytes FrameBytes(const Bytes& payload) {
    return Concat({Header(static_cast<std::uint32_t>(payload.size())), payload});
}

// Pairs each input with its expected kind, declared length and payload. The declared length is 0
// while the header is incomplete; after that it is what the header said, even when the payload
// never fully arrives.
TEST(NativeMessageFraming, ReadsOneFrameFromEachInput) {
    struct Case {
        const char* name;
        Bytes input;
        FrameKind kind;
        std::int64_t declaredLength;
        Bytes payload;
    };
    const Case cases[] = {
        {"empty input", {}, FrameKind::EndOfStream, 0, {}},
        {"one header byte", {0x01}, FrameKind::EndOfStream, 0, {}},
        {"three header bytes", {0x01, 0x00, 0x00}, FrameKind::EndOfStream, 0, {}},
        {"zero length", Header(0), FrameKind::Message, 0, {}},
        {"one byte", FrameBytes({0x7B}), FrameKind::Message, 1, {0x7B}},
        {"at the maximum", FrameBytes(Bytes(8, 0x31)), FrameKind::Message, 8, Bytes(8, 0x31)},
        {"one above the maximum", FrameBytes(Bytes(9, 0x31)), FrameKind::Oversized, 9, {}},
        {"ends inside an allowed payload", Concat({Header(5), Bytes(3, 0x31)}), FrameKind::EndOfStream, 5, {}},
        {"ends inside an oversized payload", Concat({Header(9), Bytes(4, 0x31)}), FrameKind::EndOfStream, 9, {}},
        {"oversized header alone", Header(0xFFFFFFFF), FrameKind::EndOfStream, 4294967295, {}},
    };
    // Chunks of 1 and 3 split the four header bytes over several reads, which shows that short
    // reads are joined; 1000 lets each of these inputs arrive whole.
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{1000}}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", chunk " + std::to_string(chunk));
            MemoryInputStream input(c.input, chunk);
            const Frame frame = NativeMessageFraming::Read(input, {}, SmallMax);
            EXPECT_EQ(frame.Kind, c.kind);
            EXPECT_EQ(frame.DeclaredLength, c.declaredLength);
            // Every kind of frame must carry a payload pointer; the assert stops the test before
            // the next line would dereference null.
            ASSERT_NE(frame.Payload, nullptr);
            EXPECT_EQ(*frame.Payload, c.payload);
        }
    }
}

TEST(NativeMessageFraming, StaysInStepAcrossFramesOfEveryKind) {
    const Bytes allowed = Bytes(8, 0x41);
    // Holds an empty frame, one at the limit, one above it, a one-byte frame, and two stray bytes
    // that are too few for a header.
    MemoryInputStream input(
        Concat({Header(0), FrameBytes(allowed), FrameBytes(Bytes(9, 0x42)), FrameBytes({0x43}), {0x01, 0x02}}), 2);

    EXPECT_EQ(NativeMessageFraming::Read(input, {}, SmallMax).Kind, FrameKind::Message);
    EXPECT_EQ(*NativeMessageFraming::Read(input, {}, SmallMax).Payload, allowed);
    const Frame oversized = NativeMessageFraming::Read(input, {}, SmallMax);
    EXPECT_EQ(oversized.Kind, FrameKind::Oversized);
    // The empty frame takes 4 bytes, the allowed one 4 + 8 and the oversized one 4 + 9, so 29 are
    // consumed and the next header comes right after.
    EXPECT_EQ(input.Position(), 4U + 4 + 8 + 4 + 9);
    EXPECT_EQ(*NativeMessageFraming::Read(input, {}, SmallMax).Payload, Bytes{0x43});
    EXPECT_EQ(NativeMessageFraming::Read(input, {}, SmallMax),
              (Frame{FrameKind::EndOfStream, Frame::EmptyPayload(), 0}));
}

// Compares pointers, not contents: a default Frame and the three reads, which give an empty
// message, an oversized frame and the end of the stream, must all hold the same shared object.
TEST(NativeMessageFraming, FramesWithoutPayloadShareOneEmptyPayload) {
    EXPECT_EQ(Frame{}.Payload, Frame::EmptyPayload());
    MemoryInputStream input(Concat({Header(0), FrameBytes(Bytes(9, 0))}));
    EXPECT_EQ(NativeMessageFraming::Read(input, {}, SmallMax).Payload, Frame::EmptyPayload());
    EXPECT_EQ(NativeMessageFraming::Read(input, {}, SmallMax).Payload, Frame::EmptyPayload());
    EXPECT_EQ(NativeMessageFraming::Read(input, {}, SmallMax).Payload, Frame::EmptyPayload());
}

TEST(NativeMessageFraming, PayloadsCompareByIdentity) {
    MemoryInputStream first(FrameBytes({0x7B}));
    MemoryInputStream second(FrameBytes({0x7B}));
    const Frame a = NativeMessageFraming::Read(first, {}, SmallMax);
    const Frame b = NativeMessageFraming::Read(second, {}, SmallMax);
    EXPECT_EQ(*a.Payload, *b.Payload);
    // The bytes are equal but were read into two separate payloads, so the frames differ. The copy
    // on the next line shares its pointer and is equal.
    EXPECT_NE(a, b);
    EXPECT_EQ(a, (Frame{a}));
}

TEST(NativeMessageFraming, HostLimitIsInclusive) {
    // Exactly 65536 bytes is still a message; 65537 is oversized.
    constexpr std::int32_t hostMax = 65536;
    MemoryInputStream input(Concat({FrameBytes(Bytes(65536, 0x20)), FrameBytes(Bytes(65537, 0x20))}), 4096);
    const Frame atLimit = NativeMessageFraming::Read(input, {}, hostMax);
    EXPECT_EQ(atLimit.Kind, FrameKind::Message);
    EXPECT_EQ(atLimit.Payload->size(), 65536U);
    EXPECT_EQ(NativeMessageFraming::Read(input, {}, hostMax),
              (Frame{FrameKind::Oversized, Frame::EmptyPayload(), 65537}));
}

// The largest declared lengths are read away through the pooled buffer, never allocated, and the frame that
// follows is still read correctly.
TEST(NativeMessageFraming, DrainsHugeDeclaredLengthsAndKeepsTheNextFrame) {
    // 0x80000000 is the first length that a signed 32-bit integer cannot hold, and 0xFFFFFFFF is
    // the largest that the header can express.
    for (const std::uint32_t declared : {0x80000000U, 0xFFFFFFFFU}) {
        SCOPED_TRACE(declared);
        GeneratedInputStream input(Header(declared), declared, FrameBytes({0x7B, 0x7D}));
        const Frame frame = NativeMessageFraming::Read(input, {}, 65536);
        EXPECT_EQ(frame, (Frame{FrameKind::Oversized, Frame::EmptyPayload(), static_cast<std::int64_t>(declared)}));
        EXPECT_EQ(input.Consumed(), std::uint64_t{4} + declared);
        // Shows that no single read asked for more than one pooled buffer.
        EXPECT_EQ(input.LargestRequest(), BufferPool::BufferSize);
        EXPECT_EQ(*NativeMessageFraming::Read(input, {}, 65536).Payload, (Bytes{0x7B, 0x7D}));
    }
}

TEST(NativeMessageFraming, HugeDeclaredLengthOverAShortInputIsTheEnd) {
    for (const std::uint32_t declared : {0x80000000U, 0xFFFFFFFFU}) {
        SCOPED_TRACE(declared);
        // Supplies only 100000 bytes after the header, so draining runs out early.
        GeneratedInputStream input(Header(declared), 100000, {});
        EXPECT_EQ(NativeMessageFraming::Read(input, {}, 65536),
                  (Frame{FrameKind::EndOfStream, Frame::EmptyPayload(), static_cast<std::int64_t>(declared)}));
        // The 4 header bytes plus the 100000 that were there: everything is consumed before the
        // end is reported.
        EXPECT_EQ(input.Consumed(), 100004U);
    }
}

TEST(NativeMessageFraming, DrainReportsWhetherTheWholeCountArrived) {
    struct Case {
        std::int64_t count;
        bool drained;
        std::size_t position;
    };
    // A negative or zero count succeeds without touching the input. With 40000 bytes available,
    // 40000 drains fully, while 40001 consumes them all and then reports false.
    const Case cases[] = {{-1, true, 0}, {0, true, 0}, {1, true, 1}, {40000, true, 40000}, {40001, false, 40000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        MemoryInputStream input(Bytes(40000, 0x55));
        EXPECT_EQ(NativeMessageFraming::Drain(input, c.count, {}), c.drained);
        EXPECT_EQ(input.Position(), c.position);
    }
}

TEST(NativeMessageFraming, DrainReturnsItsBufferToThePoolWhenTheStreamFails) {
    MemoryInputStream input(Bytes(100, 0));
    input.FailAtEnd();
    EXPECT_THROW((void)NativeMessageFraming::Drain(input, 1000, {}), Base::IOException);
    const RentedBuffer next = BufferPool::Shared().Rent();
    EXPECT_EQ(next.Bytes().data(), input.LastBuffer());
}

TEST(NativeMessageFraming, ReadPropagatesStreamFailureAndCancellation) {
    MemoryInputStream failing(Concat({Header(5), {0x01, 0x02}}));
    failing.FailAtEnd();
    EXPECT_THROW((void)NativeMessageFraming::Read(failing, {}, SmallMax), Base::IOException);

    std::stop_source stop;
    stop.request_stop();
    MemoryInputStream input(FrameBytes({0x01}));
    EXPECT_THROW((void)NativeMessageFraming::Read(input, stop.get_token(), SmallMax), Base::OperationCanceledException);
}

TEST(NativeMessageFraming, WritesHeaderAndPayloadAsTwoWritesThenFlushes) {
    // The length 0x1234 has two different low bytes, so a header in the wrong byte order would
    // show.
    const Bytes payload = Bytes(0x1234, 0x61);
    RecordingOutputStream output;
    NativeMessageFraming::Write(output, payload, {});
    const std::vector<Event> expected = {
        {Event::Kind::Write, {0x34, 0x12, 0x00, 0x00}}, {Event::Kind::Write, payload}, {Event::Kind::Flush, {}}};
    EXPECT_EQ(output.Events(), expected);
}

TEST(NativeMessageFraming, WritesEmptyPayloadAsZeroHeader) {
    RecordingOutputStream output;
    NativeMessageFraming::Write(output, {}, {});
    // Even an empty payload gets its own write, so the count is header, payload and flush.
    ASSERT_EQ(output.Events().size(), 3U);
    EXPECT_EQ(output.Events()[0].Bytes, (Bytes{0x00, 0x00, 0x00, 0x00}));
    EXPECT_TRUE(output.Events()[1].Bytes.empty());
    EXPECT_EQ(output.Events()[2].What, Event::Kind::Flush);
}

TEST(NativeMessageFraming, WritesAPayloadAtTheLimit) {
    RecordingOutputStream output;
    NativeMessageFraming::Write(output, Bytes(1048576, 0x20), {});
    // 1048576 is 0x100000, which puts 0x10 in the third byte.
    EXPECT_EQ(output.Events().front().Bytes, (Bytes{0x00, 0x00, 0x10, 0x00}));
    EXPECT_EQ(output.Events().at(1).Bytes.size(), 1048576U);
}

TEST(NativeMessageFraming, RefusesAPayloadAboveTheLimitAndWritesNothing) {
    RecordingOutputStream output;
    try {
        NativeMessageFraming::Write(output, Bytes(1048577, 0x20), {});
        FAIL() << "no refusal";
    } catch (const Base::PalloxException& refusal) {
        EXPECT_EQ(refusal.Code(), "ERR_INVALID_ARGUMENT");
        EXPECT_EQ(refusal.Message(), "Message of 1048577 bytes exceeds the 1048576-byte limit.");
    }
    EXPECT_TRUE(output.Events().empty());
}

TEST(NativeMessageFraming, WritePropagatesStreamFailureAndCancellation) {
    RecordingOutputStream failingWrites;
    failingWrites.FailWrites();
    EXPECT_THROW(NativeMessageFraming::Write(failingWrites, Bytes{0x01}, {}), Base::IOException);

    RecordingOutputStream failingFlushes;
    failingFlushes.FailFlushes();
    EXPECT_THROW(NativeMessageFraming::Write(failingFlushes, Bytes{0x01}, {}), Base::IOException);

    std::stop_source stop;
    stop.request_stop();
    RecordingOutputStream output;
    EXPECT_THROW(NativeMessageFraming::Write(output, Bytes{0x01}, stop.get_token()), Base::OperationCanceledException);
    EXPECT_TRUE(output.Events().empty());
}

} // namespace
} // namespace Korvane::Pallox::Core::Protocol
