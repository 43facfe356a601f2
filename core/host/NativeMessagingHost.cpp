#include "core/host/NativeMessagingHost.h"

#include "core/base/ArgumentErrors.h"
#include "core/base/PalloxException.h"
#include "core/host/CompletionRace.h"
#include "core/host/DetachedDisposal.h"
#include "core/host/FailureDescription.h"
#include "core/host/InputReader.h"
#include "core/host/PalloxCommandProcessor.h"
#include "core/protocol/NativeMessageFraming.h"

#include <exception>
#include <string>
#include <utility>

namespace Korvane::Pallox::Core::Host {
namespace {

using Protocol::Payload;

Payload InvalidArgumentAnswer(const std::string& message) {
    return PalloxCommandProcessor::ErrorResponseBytes(Base::Utf16FromUtf8(Base::ErrorCodes::InvalidArgument),
                                                      Base::Utf16FromUtf8(message));
}

std::string LimitMessage(const char* what, std::size_t limit) {
    return std::string(what) + " exceeds the " + std::to_string(limit) + "-byte limit.";
}

} // namespace

NativeMessagingHost::NativeMessagingHost(Protocol::IInputStream& input, Protocol::IOutputStream& output,
                                         std::shared_ptr<ICommandProcessor> processor)
    : input_(input), output_(output), processor_(std::move(processor)) {
    if (!processor_) {
        throw Base::ArgumentNullException("processor");
    }
}

void NativeMessagingHost::RunAsync(const std::stop_token& stopToken) {
    const auto run = std::make_shared<HostRun>();
    run->LinkFromCaller.emplace(stopToken, CancelRun{&run->Cancellation});
    PendingRequest pending;
    std::exception_ptr kept;
    try {
        StartInputReader(input_, run, MaxRequestLength);
        Protocol::NativeMessageFraming::Write(output_, PalloxCommandProcessor::StatusResponse(),
                                              run->Cancellation.get_token());
        Serve(run, pending);
    } catch (const Base::OperationCanceledException&) {
        if (!run->Cancellation.stop_requested()) {
            kept = std::current_exception();
        }
    } catch (const Base::IOException&) {
        // The browser went away or the pipe broke: nothing is left to answer.
    } catch (...) {
        kept = std::current_exception();
    }
    ShutDown(*run, pending);
    if (kept) {
        std::rethrow_exception(kept);
    }
}

void NativeMessagingHost::Serve(const std::shared_ptr<HostRun>& run, PendingRequest& pending) {
    const std::stop_token stopToken = run->Cancellation.get_token();
    while (const auto frame = run->Frames.Take(stopToken)) {
        pending = Begin(*frame, stopToken);
        // False means the stop came first. pending stays set, which is how ShutDown finds the
        // abandoned request.
        if (!FinishesBeforeStop(*pending, run)) {
            return;
        }
        Payload answer = AnswerOf(*pending);
        // Cleared before the write, so a write that fails leaves no open request and ShutDown
        // disposes at once.
        pending.reset();
        // An answer of 1048576 bytes still goes out; one of 1048577 is replaced by an error, and
        // the loop goes on.
        if (answer.size() > MaxResponseLength) {
            answer = InvalidArgumentAnswer(LimitMessage("Response", MaxResponseLength));
        }
        Protocol::NativeMessageFraming::Write(output_, answer, stopToken);
    }
}

Base::Completion<Payload> NativeMessagingHost::Begin(const Protocol::Frame& frame, const std::stop_token& stopToken) {
    if (frame.Kind == Protocol::FrameKind::Oversized) {
        return Base::Completion<Payload>::FromResult(
            InvalidArgumentAnswer(LimitMessage("Message", static_cast<std::size_t>(MaxRequestLength))));
    }
    try {
        return processor_->HandleAsync(frame.Payload, stopToken);
    } catch (...) {
        // A processor that throws instead of failing its completion is treated as if it had failed it.
        return Base::Completion<Payload>::FromException(std::current_exception());
    }
}

Payload NativeMessagingHost::AnswerOf(Base::Completion<Payload>& request) {
    try {
        return request.Get();
    } catch (const Base::OperationCanceledException&) {
        throw;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        const std::string typeName = FailureTypeName(failure);
        processor_->Log("unexpected " + typeName + " in the host loop: " + FailureMessage(failure));
        return InvalidArgumentAnswer("Unexpected helper error (" + typeName + ").");
    }
}

void NativeMessagingHost::ShutDown(HostRun& run, PendingRequest& pending) {
    // Stopped before the completion is looked at, so a request still running learns that nobody
    // waits for its answer.
    run.Cancellation.request_stop();
    if (pending && !pending->IsCompleted()) {
        // Moved on, so the last reference never ends on the thread that finished the request.
        pending->OnCompleted([processor = processor_]() mutable { DisposeOnOwnThread(std::move(processor)); });
    } else {
        processor_->Dispose();
    }
}

} // namespace Korvane::Pallox::Core::Host
