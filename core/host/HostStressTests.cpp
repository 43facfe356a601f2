#include "core/host/testing/HostTestSupport.h"
#include "tests/support/ExpectedStatus.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace Korvane::Pallox::Core::Host {
namespace {

using namespace Testing;
using Bytes = std::vector<std::uint8_t>;

struct Burst {
    Bytes Wire;
    // The requests whose frames arrive whole, in order.
    std::vector<std::string> Whole;
};

// Up to 20 short requests, some answered from another thread and some held, cut at a random byte.
Burst RandomBurst(std::mt19937& random) {
    std::vector<std::string> requests;
    std::vector<std::size_t> ends;
    Bytes wire;
    const auto count = std::uniform_int_distribution<int>(1, 20)(random);
    for (int i = 0; i < count; ++i) {
        const auto shape = std::uniform_int_distribution<int>(0, 9)(random);
        // The number is appended only to the other two shapes, so request 7 is "hold", "later:7"
        // or "r7", with chances of 1, 3 and 6 in 10.
        const std::string text = shape == 0 ? "hold" : (shape < 4 ? "later:" : "r") + std::to_string(i);
        const Bytes frame = Framed(text);
        wire.insert(wire.end(), frame.begin(), frame.end());
        requests.push_back(text);
        ends.push_back(wire.size());
    }
    // Both ends are possible: 0 sends nothing, and the full size cuts nothing off.
    const auto cut = std::uniform_int_distribution<std::size_t>(0, wire.size())(random);
    wire.resize(cut);
    Burst burst{wire, {}};
    // With frames ending at 10, 25 and 40 and a cut at 30, the first two are whole; a frame ending
    // exactly at the cut counts too.
    for (std::size_t i = 0; i < requests.size() && ends[i] <= cut; ++i) {
        burst.Whole.push_back(requests[i]);
    }
    return burst;
}

// answeredRounds counts the runs that answered anything, so that a host answering nothing cannot pass.
void RunOnce(StreamKind kind, std::mt19937& random, int& answeredRounds) {
    const Burst burst = RandomBurst(random);
    const auto connection = Connect(kind);
    const auto processor = std::make_shared<FakeProcessor>();
    {
        RunningHost host(*connection, processor);
        connection->Send(burst.Wire);
        connection->EndInput();
        ASSERT_EQ(host.Join(), nullptr);
    }
    if (const auto held = processor->Held()) {
        held->Answer("late");
    }
    ASSERT_TRUE(processor->WaitUntilDisposed());
    ASSERT_TRUE(connection->Close());
    EXPECT_EQ(processor->DisposeCount(), 1);

    // Requests reach the processor in order, only whole ones, none after an abandoned one.
    const auto handled = processor->Requests();
    ASSERT_LE(handled.size(), burst.Whole.size());
    EXPECT_TRUE(std::equal(handled.begin(), handled.end(), burst.Whole.begin()));
    const auto heldAt = std::find(handled.begin(), handled.end(), "hold");
    EXPECT_TRUE(heldAt == handled.end() || heldAt + 1 == handled.end());

    // The answers are the status, then those of a prefix of the handled requests; "hold" is never answered.
    const auto answers = connection->Answers().Texts();
    if (answers.empty()) {
        return;
    }
    ++answeredRounds;
    EXPECT_EQ(answers[0], Tests::StatusAnswerBytes);
    ASSERT_LE(answers.size() - 1, handled.size());
    for (std::size_t i = 1; i < answers.size(); ++i) {
        EXPECT_NE(handled[i - 1], "hold");
        EXPECT_EQ(answers[i], "echo:" + handled[i - 1]);
    }
}

TEST(HostStress, InputEndingAnywhereNeverHangsNorAnswersTheAbandoned) {
    std::mt19937 random(20240611U);
    int answeredRounds = 0;
    for (int round = 0; round < 300 && !::testing::Test::HasFatalFailure(); ++round) {
        SCOPED_TRACE("memory round " + std::to_string(round));
        RunOnce(StreamKind::Memory, random, answeredRounds);
    }
    EXPECT_GT(answeredRounds, 0) << "no memory round answered anything";
#ifdef _WIN32
    answeredRounds = 0;
    for (int round = 0; round < 60 && !::testing::Test::HasFatalFailure(); ++round) {
        SCOPED_TRACE("pipe round " + std::to_string(round));
        RunOnce(StreamKind::Pipe, random, answeredRounds);
    }
    EXPECT_GT(answeredRounds, 0) << "no pipe round answered anything";
#endif
}

} // namespace
} // namespace Korvane::Pallox::Core::Host
