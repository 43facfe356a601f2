#include "core/prompts/PromptWatch.h"

#include <utility>

namespace Korvane::Pallox::Core::Prompts {

PromptWatch::PromptWatch(std::stop_token callerToken) : callerToken_(std::move(callerToken)) {
    link_.emplace(callerToken_, [this] {
        // Decided before the prompt hears of it, so a prompt that answers while closing cannot win.
        if (armed_.load()) {
            end_.SetValue(PromptRunEnd::Cancelled);
        }
        own_.request_stop();
    });
}

std::function<void()> PromptWatch::AnswerSignal() const {
    return [end = end_] {
        end.SetValue(PromptRunEnd::Answered);
    };
}

PromptRunEnd PromptWatch::Wait(std::chrono::nanoseconds timeLimit, Base::TimeProvider& clock) {
    armed_.store(true);
    // A stop requested before arming ran the link without deciding anything.
    if (callerToken_.stop_requested()) {
        end_.SetValue(PromptRunEnd::Cancelled);
    }
    auto ended = end_.GetCompletion();
    {
        const auto timer = clock.CreateTimer(timeLimit, [end = end_] { end.SetValue(PromptRunEnd::TimedOut); });
        ended.Wait();
    }
    // Waits for a link callback running on another thread, and with it for the prompt's stop callbacks.
    link_.reset();
    return ended.Get();
}

void PromptWatch::CancelPrompt() {
    own_.request_stop();
}

} // namespace Korvane::Pallox::Core::Prompts
