#include "core/base/SecretText.h"
#include "core/base/Text.h"
#include "core/base/testing/ManualTimeProvider.h"
#include "core/prompts/Interaction.h"

#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <thread>

namespace Korvane::Pallox::Core::Prompts {
namespace {

using namespace std::chrono_literals;
using Base::ArgumentNullException;
using Base::OperationCanceledException;
using Base::PalloxException;

constexpr auto TimeLimit = 120s;

// A prompt that shows nothing: the test answers it through the promise and sees the token it was given.
template <typename T> class FakePrompt {
public:
    [[nodiscard]] std::function<Base::Completion<T>(std::stop_token)> Callable() const {
        return [answer = answer_, started = started_](std::stop_token token) {
            // Publishes the token before the completion is returned, so WaitStarted can come back
            // while RunAsync has not yet set up its timer. That is why the timed tests also call
            // WaitForPendingTimers.
            started.SetValue(std::move(token));
            return answer.GetCompletion();
        };
    }
    [[nodiscard]] const Base::Promise<T>& Answer() const { return answer_; }
    [[nodiscard]] std::stop_token WaitStarted() const { return started_.GetCompletion().Get(); }
    [[nodiscard]] Base::Completion<T> Pending() const { return answer_.GetCompletion(); }

private:
    Base::Promise<T> answer_;
    Base::Promise<std::stop_token> started_;
};

template <typename T>
std::future<T> RunInBackground(const FakePrompt<T>& prompt, Base::ManualTimeProvider& clock,
                               std::stop_token callerToken) {
    return std::async(std::launch::async, [callable = prompt.Callable(), &clock, callerToken] {
        return Interaction::RunAsync<T>(callable, TimeLimit, &clock, callerToken);
    });
}

// get() rethrows here what the task threw and leaves the future empty, so a run can be checked
// once. An exception of another type is not caught and escapes to the test.
template <typename Future> void ExpectPalloxError(Future& run, const char* code, const std::string& message) {
    try {
        (void)run.get();
        FAIL() << "no failure";
    } catch (const PalloxException& failure) {
        EXPECT_EQ(failure.Code(), code);
        EXPECT_EQ(failure.Message(), message);
    }
}

TEST(Interaction, ReturnsAnAnswerGivenFromTheDialogThreadWithoutStoppingThePrompt) {
    Base::ManualTimeProvider clock;
    FakePrompt<std::optional<Base::Text>> prompt;
    auto run = RunInBackground(prompt, clock, {});
    const auto token = prompt.WaitStarted();
    std::jthread dialog([&prompt] { prompt.Answer().SetValue(u"C:\\certs\\mine.p12"); });
    EXPECT_EQ(run.get(), u"C:\\certs\\mine.p12");
    EXPECT_FALSE(token.stop_requested());
    clock.Advance(TimeLimit);
    EXPECT_FALSE(token.stop_requested());
}

TEST(Interaction, CarriesAMoveOnlyAnswerOut) {
    Base::ManualTimeProvider clock;
    const char16_t typed[] = {u'p', u'w'};
    auto password = Interaction::RunAsync<std::optional<Base::SecretText>>(
        [&](const std::stop_token&) {
            return Base::Completion<std::optional<Base::SecretText>>::FromResult(Base::SecretText(typed));
        },
        TimeLimit, &clock, {});
    ASSERT_TRUE(password.has_value());
    EXPECT_EQ(password->Size(), 2U);
}

TEST(Interaction, TimesOutByTheGivenClockStopsThePromptAndObservesItsLaterFailure) {
    Base::ManualTimeProvider clock;
    FakePrompt<bool> prompt;
    auto run = RunInBackground(prompt, clock, {});
    const auto token = prompt.WaitStarted();
    clock.WaitForPendingTimers(1);
    clock.Advance(TimeLimit - 1ns);
    EXPECT_FALSE(token.stop_requested());
    clock.Advance(1ns);
    ExpectPalloxError(run, Base::ErrorCodes::UserTimeout, "No answer in the native window within the time limit.");
    EXPECT_TRUE(token.stop_requested());

    prompt.Answer().SetException(std::make_exception_ptr(std::runtime_error("window already gone")));
    EXPECT_TRUE(prompt.Pending().FailureObserved());
}

TEST(Interaction, CallerCancellationWinsOverTheAnswerThePromptGivesWhileClosing) {
    Base::ManualTimeProvider clock;
    FakePrompt<bool> prompt;
    std::stop_source caller;
    auto run = RunInBackground(prompt, clock, caller.get_token());
    const auto token = prompt.WaitStarted();
    // The way a dialog closes when told to: it answers "declined".
    const std::stop_callback closeDialog(token, [&prompt] { prompt.Answer().SetValue(false); });
    clock.WaitForPendingTimers(1);
    caller.request_stop();
    EXPECT_THROW((void)run.get(), OperationCanceledException);
    EXPECT_TRUE(token.stop_requested());
}

TEST(Interaction, ACallerTokenStoppedBeforehandCancelsUnlessTheAnswerIsAlreadyThere) {
    Base::ManualTimeProvider clock;
    std::stop_source caller;
    caller.request_stop();

    std::stop_token given;
    EXPECT_THROW((void)Interaction::RunAsync<bool>(
                     [&](std::stop_token token) {
                         given = std::move(token);
                         return Base::Promise<bool>().GetCompletion();
                     },
                     TimeLimit, &clock, caller.get_token()),
                 OperationCanceledException);
    EXPECT_TRUE(given.stop_requested());

    EXPECT_TRUE(
        Interaction::RunAsync<bool>([](const std::stop_token&) { return Base::Completion<bool>::FromResult(true); },
                                    TimeLimit, &clock, caller.get_token()));
}

TEST(Interaction, PromptUnavailableAtStartOrLaterBecomesNativeUnavailable) {
    const std::string message = "TaskDialogIndirect failed (0x80070057).";
    const auto unavailable = std::make_exception_ptr(PromptUnavailableException(message));
    const std::function<Base::Completion<bool>(std::stop_token)> prompts[] = {
        [&](const std::stop_token&) -> Base::Completion<bool> { std::rethrow_exception(unavailable); },
        [&](const std::stop_token&) { return Base::Completion<bool>::FromException(unavailable); },
    };
    for (const auto& prompt : prompts) {
        Base::ManualTimeProvider clock;
        try {
            (void)Interaction::RunAsync<bool>(prompt, TimeLimit, &clock, {});
            ADD_FAILURE() << "no failure";
        } catch (const PalloxException& failure) {
            EXPECT_EQ(failure.Code(), Base::ErrorCodes::NativeUnavailable);
            EXPECT_EQ(failure.Message(), message);
            EXPECT_EQ(failure.Inner(), unavailable);
        }
    }
}

TEST(Interaction, AnyOtherFailureReachesTheCallerAsTheSameObject) {
    const std::exception_ptr failures[] = {
        std::make_exception_ptr(std::runtime_error("dialog thread failed")),
        std::make_exception_ptr(PalloxException(Base::ErrorCodes::SigningFailed, "raised by the prompt")),
        std::make_exception_ptr(OperationCanceledException()),
    };
    for (const auto& failure : failures) {
        Base::ManualTimeProvider clock;
        try {
            (void)Interaction::RunAsync<bool>(
                [&](const std::stop_token&) { return Base::Completion<bool>::FromException(failure); }, TimeLimit,
                &clock, {});
            ADD_FAILURE() << "no failure";
        } catch (...) {
            EXPECT_EQ(std::current_exception(), failure);
        }
    }
}

TEST(Interaction, AFailureStartingThePromptOtherThanUnavailablePassesThrough) {
    Base::ManualTimeProvider clock;
    EXPECT_THROW((void)Interaction::RunAsync<bool>(
                     [](const std::stop_token&) -> Base::Completion<bool> { throw std::logic_error("no thread"); },
                     TimeLimit, &clock, {}),
                 std::logic_error);
}

TEST(Interaction, RefusesAMissingPromptThenAMissingClock) {
    Base::ManualTimeProvider clock;
    const std::function<Base::Completion<bool>(std::stop_token)> none;
    const auto answered = [](const std::stop_token&) {
        return Base::Completion<bool>::FromResult(true);
    };
    const auto paramName = [](const auto& run) {
        try {
            run();
        } catch (const ArgumentNullException& failure) {
            return failure.ParamName();
        }
        return std::string("(no failure)");
    };
    EXPECT_EQ(paramName([&] { (void)Interaction::RunAsync<bool>(none, TimeLimit, nullptr, {}); }), "prompt");
    EXPECT_EQ(paramName([&] { (void)Interaction::RunAsync<bool>(answered, TimeLimit, nullptr, {}); }), "timeProvider");
}

// The answer from a real dialog thread races the time limit or the caller's stop; exactly one decides.
TEST(Interaction, AnAnswerRacingTheTimeLimitOrACancellationHasOneOutcome) {
    for (int round = 0; round < 400; ++round) {
        const bool raceCancellation = round % 2 == 1;
        Base::ManualTimeProvider clock;
        FakePrompt<bool> prompt;
        std::stop_source caller;
        std::promise<void> go;
        std::shared_future<void> goSignal = go.get_future().share();
        std::jthread dialog([&prompt, goSignal] {
            goSignal.wait();
            prompt.Answer().SetValue(true);
        });
        std::jthread interrupter([&] {
            clock.WaitForPendingTimers(1);
            go.set_value();
            if (raceCancellation) {
                caller.request_stop();
            } else {
                clock.Advance(TimeLimit);
            }
        });
        std::stop_token token;
        try {
            const bool answer = Interaction::RunAsync<bool>(
                [&](const std::stop_token& given) {
                    token = given;
                    return prompt.Pending();
                },
                TimeLimit, &clock, caller.get_token());
            EXPECT_TRUE(answer);
            if (!raceCancellation) {
                EXPECT_FALSE(token.stop_requested());
            }
        } catch (const PalloxException& failure) {
            EXPECT_FALSE(raceCancellation);
            EXPECT_EQ(failure.Code(), Base::ErrorCodes::UserTimeout);
            // An answer that lands between the time-out and the clean-up leaves nothing to stop.
            EXPECT_TRUE(token.stop_requested() || prompt.Pending().IsCompleted());
        } catch (const OperationCanceledException&) {
            EXPECT_TRUE(raceCancellation);
            EXPECT_TRUE(token.stop_requested());
        }
    }
}

} // namespace
} // namespace Korvane::Pallox::Core::Prompts
