/*
 * Runs the host loop against a scripted processor and checks the answers written, the requests
 * passed on, the lines logged and the moment of disposal. A HostLoop test typically starts a
 * RunningHost on the fixture's connection, sends framed bytes, waits for answers or requests, then
 * ends the input or cancels and joins the host. The processor is shared with the host, so its
 * records can be read after the join. The unasked status counts as an answer: three requests make
 * four.
 */
#include "core/base/ArgumentErrors.h"
#include "core/host/NativeMessagingHost.h"
#include "core/host/testing/HostTestSupport.h"
#include "tests/support/ExpectedStatus.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Korvane::Pallox::Core::Host {
namespace {

using namespace Testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Bytes = std::vector<std::uint8_t>;

std::string StatusText() {
    return Tests::StatusAnswerBytes;
}

// Puts several frames into one buffer, so that a single Send delivers them together and the host
// has to find the frame borders itself.
Bytes Joined(const std::vector<Bytes>& parts) {
    Bytes all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

class HostLoop : public ::testing::TestWithParam<StreamKind> {
protected:
    void SetUp() override { Open(NeverFail); }
    // Some tests have closed the connection already, so Close has to succeed on a second call too.
    void TearDown() override { EXPECT_TRUE(connection_->Close()) << "the input reader never left the input"; }

    // Replaces the connection SetUp made, closing it first so that a stuck reader shows up here. A
    // failed ASSERT leaves this helper only, not the test that called it.
    void Open(std::size_t failAfterFrames) {
        if (connection_) {
            ASSERT_TRUE(connection_->Close());
        }
        connection_ = Connect(GetParam(), failAfterFrames);
    }
    void Send(const Bytes& bytes) { connection_->Send(bytes); }
    // The wait is an EXPECT, so after a failed wait the answers that did arrive are still returned
    // and shown. A test that indexes the result must check its size first.
    [[nodiscard]] std::vector<std::string> AnswersAfter(std::size_t count) {
        EXPECT_TRUE(connection_->Answers().WaitForCount(count));
        return connection_->Answers().Texts();
    }

    std::unique_ptr<HostConnection> connection_;
    std::shared_ptr<FakeProcessor> processor_ = std::make_shared<FakeProcessor>();
};

TEST_P(HostLoop, AnswersABurstInArrivalOrderAfterTheStatus) {
    RunningHost host(*connection_, processor_);
    // The empty frame is a request like any other: it reaches the processor and gets its own
    // answer.
    Send(Joined({Framed("later:first"), Framed("second"), Framed("")}));
    EXPECT_THAT(AnswersAfter(4), ElementsAre(StatusText(), "echo:later:first", "echo:second", "echo:"));
    connection_->EndInput();
    EXPECT_EQ(host.Join(), nullptr);
    EXPECT_THAT(processor_->Requests(), ElementsAre("later:first", "second", ""));
    EXPECT_EQ(processor_->DisposeCount(), 1);
    EXPECT_THAT(processor_->LogLines(), IsEmpty());
}

TEST_P(HostLoop, RefusesAnOversizedFrameAndServesTheNextOne) {
    RunningHost host(*connection_, processor_);
    // One byte above MaxRequestLength, with the whole body sent. The host must skip all 65537
    // bytes, or it would read the next frame's header out of the braces.
    Send(Joined({Header(65537), Bytes(65537, '{'), Framed("after")}));
    EXPECT_THAT(AnswersAfter(3),
                ElementsAre(StatusText(), ErrorJson("ERR_INVALID_ARGUMENT", "Message exceeds the 65536-byte limit."),
                            "echo:after"));
    connection_->EndInput();
    EXPECT_EQ(host.Join(), nullptr);
    EXPECT_THAT(processor_->Requests(), ElementsAre("after"));
    EXPECT_THAT(processor_->LogLines(), IsEmpty());
}

TEST_P(HostLoop, ReplacesAnAnswerAboveTheLimit) {
    RunningHost host(*connection_, processor_);
    // The limit itself is allowed: 1048577 bytes are replaced by an error, 1048576 go out
    // unchanged.
    Send(Joined({Framed("big:1048577"), Framed("big:1048576")}));
    const auto answers = AnswersAfter(3);
    ASSERT_EQ(answers.size(), 3U);
    EXPECT_EQ(answers[1], ErrorJson("ERR_INVALID_ARGUMENT", "Response exceeds the 1048576-byte limit."));
    EXPECT_EQ(answers[2], std::string(1048576, 'x'));
    connection_->EndInput();
    EXPECT_EQ(host.Join(), nullptr);
    EXPECT_THAT(processor_->LogLines(), IsEmpty());
}

TEST_P(HostLoop, AnswersAnUnexpectedFailureLogsItOnceAndServesTheNext) {
    for (const std::string request : {"throw", "throw-now"}) {
        SCOPED_TRACE(request);
        // Each round needs a new processor, so that the log starts empty, and a new connection,
        // because the last round ended its input. The host of the last round is gone by then,
        // being local to the loop body.
        processor_ = std::make_shared<FakeProcessor>();
        Open(NeverFail);
        RunningHost host(*connection_, processor_);
        Send(Joined({Framed(request), Framed("next")}));
        EXPECT_THAT(AnswersAfter(3),
                    ElementsAre(StatusText(),
                                ErrorJson("ERR_INVALID_ARGUMENT", "Unexpected helper error (runtime_error)."),
                                "echo:next"));
        connection_->EndInput();
        EXPECT_EQ(host.Join(), nullptr);
        // The answer names just the exception's type; its message appears in the log line alone.
        EXPECT_THAT(processor_->LogLines(), ElementsAre("unexpected runtime_error in the host loop: scripted failure"));
    }
}

TEST_P(HostLoop, EmptyInputEndsTheRunAndDisposesTheProcessor) {
    // The input ends before the host starts, so the run may be cancelled at any point around the
    // status.
    connection_->EndInput();
    RunningHost host(*connection_, processor_);
    EXPECT_EQ(host.Join(), nullptr);
    EXPECT_EQ(processor_->DisposeCount(), 1);
    EXPECT_THAT(processor_->Requests(), IsEmpty());
    ASSERT_TRUE(connection_->Close());
    // The status goes out unless the end of input has already cancelled the run.
    const auto answers = connection_->Answers().Texts();
    EXPECT_LE(answers.size(), 1U);
    if (!answers.empty()) {
        EXPECT_EQ(answers[0], StatusText());
    }
}

TEST_P(HostLoop, EndOfInputAbandonsTheRequestAndDisposesOnlyWhenItFinishes) {
    RunningHost host(*connection_, processor_);
    Send(Joined({Framed("hold"), Framed("queued")}));
    // Without this wait the end of input could stop the loop before "hold" reaches the processor,
    // and nothing would be abandoned.
    ASSERT_TRUE(processor_->WaitForRequests(1));
    connection_->EndInput();
    EXPECT_EQ(host.Join(), nullptr);

    const auto held = processor_->Held();
    EXPECT_TRUE(held->WasCancelled());
    // Join has returned while the request is still held, so disposal must wait for it.
    EXPECT_EQ(processor_->DisposeCount(), 0);
    // Finishing the abandoned request sets off the disposal, which may happen on another thread,
    // hence the wait. The late answer itself must not be written, and "queued" must never reach
    // the processor.
    held->Answer("too late");
    ASSERT_TRUE(processor_->WaitUntilDisposed());
    EXPECT_EQ(processor_->DisposeCount(), 1);

    ASSERT_TRUE(connection_->Close());
    EXPECT_THAT(connection_->Answers().Texts(), ElementsAre(StatusText()));
    EXPECT_THAT(processor_->Requests(), ElementsAre("hold"));
}

TEST_P(HostLoop, CancellationByTheCallerStopsAtOnceWithoutAnAnswer) {
    RunningHost host(*connection_, processor_);
    Send(Framed("never"));
    ASSERT_TRUE(processor_->WaitForRequests(1));
    host.Cancel();
    EXPECT_EQ(host.Join(), nullptr);
    // The held request is never finished here, so the processor stays undisposed after the run.
    EXPECT_EQ(processor_->DisposeCount(), 0);
    ASSERT_TRUE(connection_->Close());
    EXPECT_THAT(connection_->Answers().Texts(), ElementsAre(StatusText()));
}

TEST_P(HostLoop, AFailedWriteStopsQuietly) {
    // The first frame, the status, goes out and the next write fails. The answer to "first" is
    // therefore lost, "second" is not handed over, and with no request in progress the processor
    // is disposed at once.
    Open(1);
    RunningHost host(*connection_, processor_);
    ASSERT_TRUE(connection_->Answers().WaitForCount(1));
    Send(Joined({Framed("first"), Framed("second")}));
    EXPECT_EQ(host.Join(), nullptr);
    EXPECT_THAT(processor_->Requests(), ElementsAre("first"));
    EXPECT_EQ(processor_->DisposeCount(), 1);
    EXPECT_THAT(processor_->LogLines(), IsEmpty());
}

// GoogleTest appends this to the test names, so it may hold only letters, digits and underscores.
std::string KindName(const ::testing::TestParamInfo<StreamKind>& info) {
    return info.param == StreamKind::Memory ? "Memory" : "Pipe";
}

#ifdef _WIN32
INSTANTIATE_TEST_SUITE_P(Streams, HostLoop, ::testing::Values(StreamKind::Memory, StreamKind::Pipe), KindName);
#else
INSTANTIATE_TEST_SUITE_P(Streams, HostLoop, ::testing::Values(StreamKind::Memory), KindName);
#endif

// The streams are taken by reference, so a real connection is needed even though the constructor
// should throw.
TEST(NativeMessagingHost, RequiresAProcessor) {
    const auto connection = MakeMemoryConnection();
    try {
        NativeMessagingHost host(connection->HostInput(), connection->HostOutput(), nullptr);
        FAIL() << "a host without a processor was built";
    } catch (const Base::ArgumentNullException& error) {
        EXPECT_EQ(error.ParamName(), "processor");
    }
}

} // namespace
} // namespace Korvane::Pallox::Core::Host
