/*
 * Carries framed JSON between a test that plays the browser and a host in the same process. Send
 * writes to one pipe on the caller's thread, while a reader thread drains the other pipe into a
 * queue guarded by a mutex, from which Receive takes one answer at a time. The end of the host's
 * output is kept as a flag beside the queue, so a waiter can tell silence from a closed pipe.
 */
#include "tests/e2e/BrowserPort.h"

#include "core/protocol/NativeMessageFraming.h"
#include "platform/win32/PlatformErrors.h"
#include "tests/e2e/Transcript.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace Korvane::Pallox::Tests::Session {

using Core::Protocol::FrameKind;
using Core::Protocol::NativeMessageFraming;
using nlohmann::ordered_json;

// The reader starts last because reader_ is declared last, when the pipes, the mutex and the queue
// it uses already exist.
BrowserPort::BrowserPort()
    : toHost_(CreateAnonymousPipe()), fromHost_(CreateAnonymousPipe()), reader_([this] { CollectAnswers(); }) {}

BrowserPort::~BrowserPort() {
    CloseHostInput();
    fromHost_.WriteEnd.reset();
    // The join must follow the closing of the write end: a read on an open, empty pipe would block
    // for good.
    reader_.join();
}

BrowserPort::Pipe BrowserPort::CreateAnonymousPipe() {
    Pipe pipe;
    // Large enough that neither side ever waits for the other to read.
    constexpr DWORD bufferSize = 1U << 21U;
    Platform::Win32::ThrowLastErrorIf(CreatePipe(pipe.ReadEnd.put(), pipe.WriteEnd.put(), nullptr, bufferSize) == FALSE,
                                      "CreatePipe");
    return pipe;
}

void BrowserPort::Send(const ordered_json& request) {
    Transcript::Request(request);
    const std::string text = request.dump();
    NativeMessageFraming::Write(requests_, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, {});
}

std::optional<ordered_json> BrowserPort::Receive() {
    std::unique_lock lock(mutex_);
    if (!arrived_.wait_for(lock, AnswerBound, [this] { return !answers_.empty() || ended_; })) {
        Diagnostic("no answer within " + std::to_string(AnswerBound.count()) + " s");
        return std::nullopt;
    }
    // Queued answers go out first, even when the output has already ended.
    if (answers_.empty()) {
        Diagnostic("the host closed its output instead of answering");
        return std::nullopt;
    }
    auto answer = std::move(answers_.front());
    answers_.pop_front();
    if (answer) {
        Transcript::Answer(*answer);
    }
    return answer;
}

void BrowserPort::CloseHostInput() noexcept {
    toHost_.WriteEnd.reset();
}

bool BrowserPort::HostWroteNothingMore() {
    fromHost_.WriteEnd.reset();
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, AnswerBound, [this] { return ended_; });
    return ended_ && answers_.empty();
}

void BrowserPort::CollectAnswers() noexcept {
    Platform::Windows::HandleInputStream answers(fromHost_.ReadEnd.get());
    try {
        for (;;) {
            const auto frame = NativeMessageFraming::Read(answers, {}, std::numeric_limits<std::int32_t>::max());
            if (frame.Kind != FrameKind::Message) {
                break;
            }
            auto answer = ordered_json::parse(frame.Payload->begin(), frame.Payload->end(), nullptr, false);
            if (answer.is_discarded()) {
                Diagnostic("the host answered with something that is not JSON");
            }
            const std::scoped_lock lock(mutex_);
            // A frame that is not JSON keeps its place as an empty entry, so one Receive still
            // matches one frame.
            answers_.push_back(answer.is_discarded() ? std::nullopt : std::optional(std::move(answer)));
            arrived_.notify_all();
        }
    } catch (const std::exception& failure) {
        Diagnostic(std::string("reading the host's answers failed: ") + failure.what());
    }
    // Reached after a failed read too, so a waiter wakes at once instead of sitting out the 60
    // seconds.
    const std::scoped_lock lock(mutex_);
    ended_ = true;
    arrived_.notify_all();
}

} // namespace Korvane::Pallox::Tests::Session
