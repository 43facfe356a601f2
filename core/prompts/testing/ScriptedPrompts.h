/*
 * Plays the user in tests: a test queues steps with the Script methods, hands the object to the
 * code it exercises, and then looks at what was asked. A question goes through Next, which records
 * the request and takes the front step of that question's own queue; the caller then runs the step
 * with its token. Order is therefore kept within one kind of question, not across kinds. Signing
 * activities need no script, because a fresh recorder is made for each.
 */
#pragma once

#include "core/prompts/IUserPrompts.h"
#include "core/prompts/PromptUnavailableException.h"

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

namespace Korvane::Pallox::Core::Prompts::Testing {

// One scripted answer of a prompt: the prompt's token comes in, the pending answer goes out.
template <typename T> using PromptStep = std::function<Base::Completion<T>(std::stop_token)>;

// The value sits behind a shared_ptr because std::function needs a copyable callable, while T may
// be move-only. Running the step moves the value out, so a step gives its answer once; queue one
// step per expected question.
template <typename T> PromptStep<T> Answer(T value) {
    auto shared = std::make_shared<T>(std::move(value));
    return [shared](std::stop_token) {
        return Base::Completion<T>::FromResult(std::move(*shared));
    };
}

// A dialog nobody answers; it stays open until the prompt runner gives up on it.
template <typename T> PromptStep<T> NeverAnswer() {
    return [](std::stop_token) {
        return Base::Promise<T>().GetCompletion();
    };
}

// The failure travels inside the completion, so it is not thrown by the prompt call itself.
template <typename T> PromptStep<T> Fail(std::exception_ptr failure) {
    return [failure](std::stop_token) {
        return Base::Completion<T>::FromException(failure);
    };
}

template <typename T> PromptStep<T> Unavailable() {
    return Fail<T>(std::make_exception_ptr(PromptUnavailableException("The dialog thread could not start.")));
}

// The typed password, kept in the given memory (the heap by default).
inline PromptStep<std::optional<Base::SecretText>>
AnswerPassword(std::u16string_view typed, std::pmr::memory_resource* memory = std::pmr::new_delete_resource()) {
    // Copied because the view's characters may be gone when the step runs. The secret is built
    // only at that moment, so the memory resource must still exist then.
    const std::u16string units(typed);
    return [units, memory](std::stop_token) {
        return Base::Completion<std::optional<Base::SecretText>>::FromResult(Base::SecretText(units, memory));
    };
}

// A signing activity that records what is done with it.
class RecordingActivity final : public ISigningActivity {
public:
    [[nodiscard]] Certificates::KeyPromptWindow PromptWindow() const override { return Window; }
    void AttachKey(Certificates::IPrivateKey& /*key*/) override { ++Attached; }
    // Counts each call instead of ignoring repeats, so a test can tell one disposal from two.
    void Dispose() override { ++Disposed; }

    Certificates::KeyPromptWindow Window;
    int Attached = 0;
    int Disposed = 0;
};

// Prompts that answer from scripts, one step per question in order, and record every question. A
// question without a step left fails the test's request with a logic error.
class ScriptedPrompts final : public IUserPrompts {
public:
    Base::Completion<bool> ConfirmSignAsync(const SignConfirmationRequest& request, std::stop_token token) override {
        return Next(confirmations_, ConfirmationsAsked, request)(std::move(token));
    }
    Base::Completion<std::optional<Base::Text>> ChooseCertificateFileAsync(const std::optional<Base::Text>& language,
                                                                           std::stop_token token) override {
        // A question without a language is recorded as "(none)", which keeps one entry per
        // question.
        return Next(files_, FileLanguages, language.value_or(u"(none)"))(std::move(token));
    }
    Base::Completion<std::optional<Base::SecretText>> RequestPasswordAsync(const PasswordRequest& request,
                                                                           std::stop_token token) override {
        return Next(passwords_, PasswordsAsked, request)(std::move(token));
    }
    std::shared_ptr<ISigningActivity> BeginSigningActivity(const SigningActivityRequest& request) override {
        const std::scoped_lock lock(mutex_);
        ActivitiesBegun.push_back(request);
        Activities.push_back(std::make_shared<RecordingActivity>());
        // The window is taken over at this moment; setting ActivityWindow later affects only
        // activities begun after that.
        Activities.back()->Window = ActivityWindow;
        return Activities.back();
    }

    void ScriptConfirmation(PromptStep<bool> step) { Script(confirmations_, std::move(step)); }
    void ScriptFile(PromptStep<std::optional<Base::Text>> step) { Script(files_, std::move(step)); }
    void ScriptPassword(PromptStep<std::optional<Base::SecretText>> step) { Script(passwords_, std::move(step)); }

    std::vector<SignConfirmationRequest> ConfirmationsAsked;
    std::vector<Base::Text> FileLanguages;
    std::vector<PasswordRequest> PasswordsAsked;
    std::vector<SigningActivityRequest> ActivitiesBegun;
    std::vector<std::shared_ptr<RecordingActivity>> Activities;
    // The window each new signing activity shows.
    Certificates::KeyPromptWindow ActivityWindow;

private:
    template <typename T> void Script(std::deque<PromptStep<T>>& steps, PromptStep<T> step) {
        const std::scoped_lock lock(mutex_);
        steps.push_back(std::move(step));
    }

    template <typename T, typename Request>
    PromptStep<T> Next(std::deque<PromptStep<T>>& steps, std::vector<Request>& asked, Request request) {
        // The lock ends when Next returns, before the caller runs the step, so a step may itself
        // script or ask further prompts without blocking on this mutex.
        const std::scoped_lock lock(mutex_);
        // Recorded before the check, so a question nobody scripted still shows up in the list.
        asked.push_back(std::move(request));
        if (steps.empty()) {
            throw std::logic_error("a prompt was asked that the test did not script");
        }
        auto step = std::move(steps.front());
        steps.pop_front();
        return step;
    }

    std::mutex mutex_;
    std::deque<PromptStep<bool>> confirmations_;
    std::deque<PromptStep<std::optional<Base::Text>>> files_;
    std::deque<PromptStep<std::optional<Base::SecretText>>> passwords_;
};

} // namespace Korvane::Pallox::Core::Prompts::Testing
