#pragma once

#include "core/base/Completion.h"
#include "core/base/TimeProvider.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>

namespace Korvane::Pallox::Core::Prompts {

enum class PromptRunEnd { Answered, TimedOut, Cancelled };

// Watches one prompt run: gives the prompt its own stop token linked to the caller's, and decides once
// whether the answer, the time limit or the caller's cancellation came first.
class PromptWatch {
public:
    explicit PromptWatch(std::stop_token callerToken);
    PromptWatch(const PromptWatch&) = delete;
    PromptWatch& operator=(const PromptWatch&) = delete;
    PromptWatch(PromptWatch&&) = delete;
    PromptWatch& operator=(PromptWatch&&) = delete;
    ~PromptWatch() = default;

    [[nodiscard]] std::stop_token PromptToken() const { return own_.get_token(); }
    // For the prompt's completion; it stays callable after the watch is gone.
    [[nodiscard]] std::function<void()> AnswerSignal() const;

    // Blocks until the first of: the answer signal, the time limit on the clock, the caller's stop.
    // When it returns, the timer and the link to the caller's token are gone and their callbacks have run.
    [[nodiscard]] PromptRunEnd Wait(std::chrono::nanoseconds timeLimit, Base::TimeProvider& clock);

    // Stops the prompt's own token; its stop callbacks have run when this returns.
    void CancelPrompt();

private:
    std::stop_token callerToken_;
    std::stop_source own_;
    Base::Promise<PromptRunEnd> end_;
    // Until the prompt has started and its answer is hooked up, the caller's stop only reaches the prompt:
    // an answer that is already there wins over a cancellation that came before it.
    std::atomic<bool> armed_{false};
    // Last, so it is released before the source it stops.
    std::optional<std::stop_callback<std::function<void()>>> link_;
};

} // namespace Korvane::Pallox::Core::Prompts
