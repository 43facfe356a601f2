/*
 * Runs the handle streams over real anonymous pipes, both raw and under the native message
 * framing. The output stream holds bytes until a flush and the input stream reports the end as
 * zero bytes, so a test that reads to the end has to flush first and then close the write end. The
 * failure cases cover a closed reader, a stop before and during a write, and handles that cannot
 * be read. The last test looks at the runtime's stdin and stdout.
 */
#include "core/base/ArgumentErrors.h"
#include "core/protocol/NativeMessageFraming.h"
#include "platform/windows/HandleInputStream.h"
#include "platform/windows/HandleOutputStream.h"
#include "platform/windows/StandardStreams.h"
#include "platform/windows/testing/AnonymousPipe.h"

#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Korvane::Pallox::Platform::Windows {
namespace {

using Bytes = std::vector<std::uint8_t>;

using Pipe = Testing::AnonymousPipe;

Bytes ReadToEnd(HandleInputStream& input) {
    Bytes all;
    std::vector<std::uint8_t> buffer(4096);
    for (std::size_t got = input.Read(buffer, {}); got != 0; got = input.Read(buffer, {})) {
        all.insert(all.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got));
    }
    return all;
}

Bytes EveryByteValue(std::size_t repeats) {
    Bytes bytes;
    for (std::size_t r = 0; r < repeats; ++r) {
        for (int value = 0; value < 256; ++value) {
            bytes.push_back(static_cast<std::uint8_t>(value));
        }
    }
    return bytes;
}

TEST(HandleStreams, CarryBinaryBytesUntilTheWriteEndCloses) {
    Pipe pipe;
    const Bytes sent = EveryByteValue(400);
    // 400 rounds of 256 values make 102400 bytes. The writer needs a thread of its own, since a
    // full pipe blocks it until the reader takes something.
    std::jthread writer([&] {
        HandleOutputStream output(pipe.WriteEnd());
        output.Write(sent, {});
        output.Flush({});
        pipe.CloseWrite();
    });
    HandleInputStream input(pipe.ReadEnd());
    const Bytes received = ReadToEnd(input);
    writer.join();
    EXPECT_EQ(received, sent);
    std::vector<std::uint8_t> buffer(16);
    // The end is lasting: another read gives zero again.
    EXPECT_EQ(input.Read(buffer, {}), 0U);
}

TEST(HandleStreams, FramesTravelOverAPipe) {
    Pipe pipe;
    // 0x1A and the CR LF pair are bytes that a text-mode stream would stop at or change.
    const Bytes payload{0x7B, 0x1A, 0x0D, 0x0A, 0x00, 0x7D};
    HandleOutputStream output(pipe.WriteEnd());
    Core::Protocol::NativeMessageFraming::Write(output, payload, {});
    Core::Protocol::NativeMessageFraming::Write(output, {}, {});
    pipe.CloseWrite();

    HandleInputStream input(pipe.ReadEnd());
    using Core::Protocol::FrameKind;
    using Core::Protocol::NativeMessageFraming;
    EXPECT_EQ(*NativeMessageFraming::Read(input, {}, 65536).Payload, payload);
    // An empty payload still sends its four length bytes, so it reads as a message of length 0 and
    // not as the end.
    const auto empty = NativeMessageFraming::Read(input, {}, 65536);
    EXPECT_EQ(empty.Kind, FrameKind::Message);
    EXPECT_EQ(empty.DeclaredLength, 0);
    EXPECT_EQ(NativeMessageFraming::Read(input, {}, 65536).Kind, FrameKind::EndOfStream);
}

TEST(HandleStreams, WriteFailsOnceTheReadEndIsClosed) {
    Pipe pipe;
    pipe.CloseRead();
    HandleOutputStream output(pipe.WriteEnd());
    EXPECT_THROW(Core::Protocol::NativeMessageFraming::Write(output, Bytes{0x01}, {}), Core::Base::IOException);
}

// What the reader of a pipe could read now; a blocked write counts with the bytes it offers.
DWORD Available(HANDLE readEnd) {
    DWORD available = 0;
    EXPECT_NE(PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr), FALSE);
    return available;
}

TEST(HandleStreams, AStopEndsAWriteTheReaderNeverTakesAndLeavesOnlyWholeFrames) {
    using Core::Protocol::NativeMessageFraming;
    Pipe pipe(4096);
    HandleOutputStream output(pipe.WriteEnd());
    NativeMessageFraming::Write(output, Bytes{0x7B, 0x7D}, {});
    std::stop_source stop;
    std::jthread writer([&] {
        EXPECT_THROW(NativeMessageFraming::Write(output, Bytes(100000, 0x20), stop.get_token()),
                     Core::Base::OperationCanceledException);
    });
    // The stop comes once the second frame waits for a reader that never reads.
    const DWORD bothFrames = 6 + 100004;
    // With four length bytes each, the frames take 4 + 2 and 4 + 100000 bytes, 100010 in all. The
    // loop gives up after 60000 rounds, and the check of offered then fails.
    for (int poll = 0; poll < 60000 && Available(pipe.ReadEnd()) < bothFrames; ++poll) {
        Sleep(1);
    }
    // Taken before the stop, because cancelling withdraws the bytes that the blocked write was
    // offering.
    const DWORD offered = Available(pipe.ReadEnd());
    stop.request_stop();
    writer.join();
    EXPECT_EQ(offered, bothFrames);
    // The output may have ended inside a frame, so nothing more goes out.
    EXPECT_THROW(NativeMessageFraming::Write(output, Bytes{0x01}, {}), Core::Base::IOException);
    pipe.CloseWrite();
    HandleInputStream input(pipe.ReadEnd());
    // Only the first frame is left: its length 2 in four bytes, lowest first, then the two payload
    // bytes.
    EXPECT_EQ(ReadToEnd(input), (Bytes{0x02, 0x00, 0x00, 0x00, 0x7B, 0x7D}));
}

TEST(HandleStreams, ANullHandleIsAnInputThatHasEnded) {
    HandleInputStream input(nullptr);
    std::vector<std::uint8_t> buffer(16);
    EXPECT_EQ(input.Read(buffer, {}), 0U);
}

TEST(HandleStreams, ReadFailureOtherThanTheEndIsAnIOException) {
    Pipe pipe;
    // The write end grants no read access, so ReadFile fails with an error other than the two that
    // count as the end.
    HandleInputStream wrongEnd(pipe.WriteEnd());
    std::vector<std::uint8_t> buffer(16);
    EXPECT_THROW((void)wrongEnd.Read(buffer, {}), Core::Base::IOException);
}

TEST(HandleStreams, StoppedTokenCancelsBeforeTouchingTheHandle) {
    Pipe pipe;
    std::stop_source stop;
    stop.request_stop();
    HandleInputStream input(pipe.ReadEnd());
    HandleOutputStream output(pipe.WriteEnd());
    std::vector<std::uint8_t> buffer(16);
    EXPECT_THROW((void)input.Read(buffer, stop.get_token()), Core::Base::OperationCanceledException);
    EXPECT_THROW(output.Write(Bytes{0x01}, stop.get_token()), Core::Base::OperationCanceledException);
    EXPECT_THROW(output.Flush(stop.get_token()), Core::Base::OperationCanceledException);
    // Starts at 1, so that the 0 checked below must have come from PeekNamedPipe.
    DWORD available = 1;
    ASSERT_NE(PeekNamedPipe(pipe.ReadEnd(), nullptr, 0, nullptr, &available, nullptr), FALSE);
    EXPECT_EQ(available, 0U);
}

TEST(StandardStreams, SwitchTheRuntimeStreamsToBinaryMode) {
    (void)OpenStandardInput();
    (void)OpenStandardOutput();
    // _setmode returns the mode that was set before the call, so _O_BINARY shows that the stream
    // was already switched.
    EXPECT_EQ(_setmode(_fileno(stdin), _O_BINARY), _O_BINARY);
    EXPECT_EQ(_setmode(_fileno(stdout), _O_BINARY), _O_BINARY);
}

} // namespace
} // namespace Korvane::Pallox::Platform::Windows
