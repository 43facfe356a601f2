#pragma once

#include "core/base/ArgumentErrors.h"
#include "core/base/Completion.h"
#include "core/base/PalloxException.h"
#include "core/base/TimeProvider.h"
#include "core/prompts/PromptUnavailableException.h"
#include "core/prompts/PromptWatch.h"

#include <chrono>
#include <exception>
#include <functional>
#include <stop_token>

namespace Korvane::Pallox::Core::Prompts {

// Runs one user prompt under a time limit and the caller's cancellation, and turns the ways a native
// prompt fails into protocol errors. The only place where a prompt's time limit exists.
class Interaction {
public:
    // Blocks the calling thread until the prompt answers, the time limit passes on the clock, or the
    // caller's token is stopped, whichever comes first:
    // - the answer, or the prompt's own failure unchanged (the same exception object);
    // - PromptUnavailableException, at start or later, becomes "ERR_NATIVE_UNAVAILABLE" with its message;
    // - the time limit gives "ERR_USER_TIMEOUT";
    // - the caller's stop gives OperationCanceledException.
    // A prompt that has not answered by then is stopped through its own token and left to finish alone.
    template <typename T>
    [[nodiscard]] static T RunAsync(const std::function<Base::Completion<T>(std::stop_token)>& prompt,
                                    std::chrono::nanoseconds timeLimit, Base::TimeProvider* timeProvider,
                                    std::stop_token callerToken);

    // Marks the failure of an operation nobody waits for any more as observed; nothing is logged.
    template <typename T> static void ObserveFaults(const Base::Completion<T>& abandoned) {
        abandoned.OnFailed([](const std::exception_ptr& /*failure*/) {});
    }

private:
    // Call inside a handler of the exception.
    [[nodiscard]] static Base::PalloxException NativeUnavailable(const PromptUnavailableException& failure);
    [[noreturn]] static void ThrowUnanswered(PromptRunEnd end);
};

template <typename T>
T Interaction::RunAsync(const std::function<Base::Completion<T>(std::stop_token)>& prompt,
                        std::chrono::nanoseconds timeLimit, Base::TimeProvider* timeProvider,
                        std::stop_token callerToken) {
    if (!prompt) {
        throw Base::ArgumentNullException("prompt");
    }
    if (timeProvider == nullptr) {
        throw Base::ArgumentNullException("timeProvider");
    }
    PromptWatch watch(std::move(callerToken));
    auto answer = [&] {
        try {
            return prompt(watch.PromptToken());
        } catch (const PromptUnavailableException& failure) {
            throw NativeUnavailable(failure);
        }
    }();
    answer.OnCompleted(watch.AnswerSignal());
    const PromptRunEnd end = watch.Wait(timeLimit, *timeProvider);
    if (!answer.IsCompleted()) {
        watch.CancelPrompt();
        ObserveFaults(answer);
    }
    if (end != PromptRunEnd::Answered) {
        ThrowUnanswered(end);
    }
    try {
        return answer.Get();
    } catch (const PromptUnavailableException& failure) {
        throw NativeUnavailable(failure);
    }
}

} // namespace Korvane::Pallox::Core::Prompts
