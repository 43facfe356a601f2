/*
 * Links a test to a host over two anonymous pipes. Send writes to the pipe the host reads through
 * watched_, and a pump thread reads the host's frames from the other and adds them to Answers().
 * Close shuts them down in order: the input ends, the reader leaves, the answer pipe ends, the
 * pump is joined.
 */
#include "platform/windows/testing/PipeConnection.h"

#include "core/host/testing/BlockingInputStream.h"
#include "core/protocol/NativeMessageFraming.h"
#include "platform/windows/HandleInputStream.h"
#include "platform/windows/HandleOutputStream.h"
#include "platform/windows/testing/AnonymousPipe.h"

#include <limits>
#include <stdexcept>
#include <thread>

namespace Korvane::Pallox::Platform::Windows::Testing {
namespace {

using Core::Host::Testing::HostConnection;
using Core::Host::Testing::WatchedInputStream;

using Pipe = AnonymousPipe;

// Large enough that a burst of requests never blocks the writer while the host is busy.
constexpr DWORD PipeBufferSize = 1U << 20U;

class PipeConnection final : public HostConnection {
public:
    explicit PipeConnection(std::size_t failAfterFrames) : pump_([this, failAfterFrames] { Pump(failAfterFrames); }) {}
    PipeConnection(const PipeConnection&) = delete;
    PipeConnection& operator=(const PipeConnection&) = delete;
    PipeConnection(PipeConnection&&) = delete;
    PipeConnection& operator=(PipeConnection&&) = delete;
    ~PipeConnection() override {
        // Ending both pipes lets the pump's read return even when Close was not called; otherwise
        // the join in the destructor of pump_ could wait forever.
        toHost_.CloseWrite();
        fromHost_.CloseWrite();
    }

    Core::Protocol::IInputStream& HostInput() override {
        handedOut_ = true;
        return watched_;
    }
    Core::Protocol::IOutputStream& HostOutput() override { return hostOutput_; }
    void Send(std::span<const std::uint8_t> bytes) override {
        testOutput_.Write(bytes, {});
        testOutput_.Flush({});
    }
    void EndInput() override { toHost_.CloseWrite(); }
    bool Close() override {
        toHost_.CloseWrite();
        // A host that never took its input has no reader to wait for.
        const bool left = !handedOut_ || watched_.WaitUntilReaderLeft();
        // Comes after the wait so that the host can still write its last answers; the pump then
        // drains the pipe to its end, and the join means they have been added before Close
        // returns.
        fromHost_.CloseWrite();
        if (pump_.joinable()) {
            pump_.join();
        }
        return left;
    }

private:
    void Pump(std::size_t failAfterFrames) noexcept {
        try {
            HandleInputStream fromHost(fromHost_.ReadEnd());
            // With failAfterFrames 2, the first frame is just added, and the second closes the
            // read end and is then added. With 0 the loop is skipped and the read end closes at
            // once.
            for (std::size_t count = 0; count < failAfterFrames;) {
                const Core::Protocol::Frame frame =
                    Core::Protocol::NativeMessageFraming::Read(fromHost, {}, std::numeric_limits<std::int32_t>::max());
                if (frame.Kind != Core::Protocol::FrameKind::Message) {
                    return;
                }
                // Closed before the frame is shown, so whatever the test sends next meets a closed pipe.
                if (++count == failAfterFrames) {
                    fromHost_.CloseRead();
                }
                Answers().Add(*frame.Payload);
            }
            fromHost_.CloseRead();
        } catch (...) {
            // The test sees the missing frames.
        }
    }

    Pipe toHost_{PipeBufferSize};
    Pipe fromHost_{PipeBufferSize};
    HandleInputStream hostInput_{toHost_.ReadEnd()};
    WatchedInputStream watched_{hostInput_};
    HandleOutputStream hostOutput_{fromHost_.WriteEnd()};
    HandleOutputStream testOutput_{toHost_.WriteEnd()};
    bool handedOut_ = false;
    // Declared last: the thread starts once the pipes exist, and is joined before they are
    // destroyed.
    std::jthread pump_;
};

} // namespace

std::unique_ptr<HostConnection> MakePipeConnection(std::size_t failAfterFrames) {
    return std::make_unique<PipeConnection>(failAfterFrames);
}

} // namespace Korvane::Pallox::Platform::Windows::Testing
