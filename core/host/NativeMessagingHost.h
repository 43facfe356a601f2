#pragma once

#include "core/base/Completion.h"
#include "core/host/HostRun.h"
#include "core/host/ICommandProcessor.h"
#include "core/protocol/ByteStreams.h"
#include "core/protocol/Frame.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>

namespace Korvane::Pallox::Core::Host {

// Serves one browser connection: announces itself with a status frame, then hands each request to the
// processor one at a time in arrival order and writes each answer back. The end of the input stops it at
// once; the request in progress is abandoned without an answer. The input reader's thread hands each frame
// over to the loop, on the thread that called RunAsync, which writes every answer: a request the processor
// answers at once costs that one hand-over, and one that waits elsewhere wakes the loop when it has answered.
class NativeMessagingHost {
public:
    static constexpr std::int32_t MaxRequestLength = 65536;
    static constexpr std::size_t MaxResponseLength = 1048576;

    // The streams stay the caller's; the input must outlive any read still blocked on it after the run.
    NativeMessagingHost(Protocol::IInputStream& input, Protocol::IOutputStream& output,
                        std::shared_ptr<ICommandProcessor> processor);

    // Called once; blocks until the loop stops. Returns normally when the input ended, the token was
    // cancelled or a stream failed; any other failure is raised after the shut-down. The processor is
    // disposed exactly once: now, or when the abandoned request finishes.
    void RunAsync(const std::stop_token& stopToken);

private:
    using PendingRequest = std::optional<Base::Completion<Protocol::Payload>>;

    void Serve(const std::shared_ptr<HostRun>& run, PendingRequest& pending);
    [[nodiscard]] Base::Completion<Protocol::Payload> Begin(const Protocol::Frame& frame,
                                                            const std::stop_token& stopToken);
    [[nodiscard]] Protocol::Payload AnswerOf(Base::Completion<Protocol::Payload>& request);
    void ShutDown(HostRun& run, PendingRequest& pending);

    Protocol::IInputStream& input_;
    Protocol::IOutputStream& output_;
    std::shared_ptr<ICommandProcessor> processor_;
};

} // namespace Korvane::Pallox::Core::Host
