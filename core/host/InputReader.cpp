#include "core/host/InputReader.h"

#include "core/base/DetachedThread.h"
#include "core/host/BufferedInput.h"
#include "core/protocol/NativeMessageFraming.h"

#include <utility>

namespace Korvane::Pallox::Core::Host {
namespace {

// A burst of requests, or one as large as a request may be, comes in with one or two reads.
constexpr std::size_t InputBufferLength = 65536;

void ReadFrames(Protocol::IInputStream& input, const std::shared_ptr<HostRun>& run,
                std::int32_t maxPayloadLength) noexcept {
    try {
        const std::stop_token stopToken = run->Cancellation.get_token();
        BufferedInput buffered(input, InputBufferLength);
        for (;;) {
            Protocol::Frame frame = Protocol::NativeMessageFraming::Read(buffered, stopToken, maxPayloadLength);
            if (frame.Kind == Protocol::FrameKind::EndOfStream) {
                break;
            }
            run->Frames.Push(std::move(frame));
        }
    } catch (...) {
        // A cancelled run, a failed read or anything else: reading ends here, and nobody waits for this
        // thread to hear of it. The loop learns of the end through the queue and the cancellation.
    }
    run->Frames.Complete();
    run->Cancellation.request_stop();
}

} // namespace

void StartInputReader(Protocol::IInputStream& input, std::shared_ptr<HostRun> run, std::int32_t maxPayloadLength) {
    // Never joined: it may stay blocked on standard input until the process ends.
    Base::DetachedThread::Start(
        [&input, run = std::move(run), maxPayloadLength] { ReadFrames(input, run, maxPayloadLength); });
}

} // namespace Korvane::Pallox::Core::Host
