#pragma once

#include "core/base/DetachedThread.h"

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace Korvane::Pallox::Core::Base {

// Where the continuations waiting for an operation run when its promise completes it.
enum class ContinuationThread {
    // On the thread that completes it, in the order they were attached.
    Completing,
    // On a thread of their own, in the same order, never on the completing thread: a dialog thread ends
    // as soon as its dialog has answered, whatever the code waiting for the answer does next.
    Own,
};

namespace Detail {

// What a Promise and its Completions share: the outcome, set once, and the continuations still waiting.
template <typename T> class CompletionState : public std::enable_shared_from_this<CompletionState<T>> {
public:
    explicit CompletionState(ContinuationThread continuationThread = ContinuationThread::Completing)
        : continuationThread_(continuationThread) {}

    void Complete(std::optional<T> value, std::exception_ptr failure) {
        std::vector<std::function<void()>> continuations;
        {
            const std::scoped_lock lock(mutex_);
            if (completed_) {
                return;
            }
            value_ = std::move(value);
            failure_ = std::move(failure);
            completed_ = true;
            continuations.swap(continuations_);
        }
        completedChanged_.notify_all();
        if (continuationThread_ == ContinuationThread::Own && !continuations.empty()) {
            RunOnOwnThread(std::move(continuations));
            return;
        }
        // Outside the lock, so a continuation may look at this state or complete another one.
        RunAll(continuations);
    }

    void OnCompleted(std::function<void()> continuation) {
        {
            const std::scoped_lock lock(mutex_);
            if (!completed_) {
                continuations_.push_back(std::move(continuation));
                return;
            }
        }
        continuation();
    }

    [[nodiscard]] bool IsCompleted() const {
        const std::scoped_lock lock(mutex_);
        return completed_;
    }

    void Wait() const {
        std::unique_lock lock(mutex_);
        completedChanged_.wait(lock, [this] { return completed_; });
    }

    [[nodiscard]] std::exception_ptr Failure() const {
        Wait();
        const std::scoped_lock lock(mutex_);
        if (failure_) {
            failureObserved_ = true;
        }
        return failure_;
    }

    [[nodiscard]] bool FailureObserved() const {
        const std::scoped_lock lock(mutex_);
        return failureObserved_;
    }

    [[nodiscard]] T TakeValue() {
        const std::scoped_lock lock(mutex_);
        return std::move(*value_);
    }

private:
    static void RunAll(std::vector<std::function<void()>>& continuations) {
        for (auto& continuation : continuations) {
            continuation();
        }
    }

    void RunOnOwnThread(std::vector<std::function<void()>> continuations) {
        const auto pending = std::make_shared<std::vector<std::function<void()>>>(std::move(continuations));
        try {
            DetachedThread::Start([self = this->shared_from_this(), pending] { RunAll(*pending); });
        } catch (...) {
            // No thread to be had: run them here rather than never, or their waiters would wait forever.
            RunAll(*pending);
        }
    }

    const ContinuationThread continuationThread_;
    mutable std::mutex mutex_;
    mutable std::condition_variable completedChanged_;
    bool completed_ = false;
    mutable bool failureObserved_ = false;
    std::optional<T> value_;
    std::exception_ptr failure_;
    std::vector<std::function<void()>> continuations_;
};

} // namespace Detail

// The pending answer of an asynchronous operation: a value or a failure, set once by its Promise.
// Copies share the same outcome.
template <typename T> class Completion {
public:
    [[nodiscard]] static Completion FromResult(T value) {
        Completion completion{std::make_shared<Detail::CompletionState<T>>()};
        completion.state_->Complete(std::move(value), nullptr);
        return completion;
    }

    [[nodiscard]] static Completion FromException(std::exception_ptr failure) {
        Completion completion{std::make_shared<Detail::CompletionState<T>>()};
        completion.state_->Complete(std::nullopt, std::move(failure));
        return completion;
    }

    [[nodiscard]] bool IsCompleted() const { return state_->IsCompleted(); }
    void Wait() const { state_->Wait(); }

    // Waits, then hands over the value (moved out, so only one reader takes it) or rethrows the very
    // failure object the operation ended with.
    [[nodiscard]] T Get() {
        if (auto failure = state_->Failure()) {
            std::rethrow_exception(failure);
        }
        return state_->TakeValue();
    }

    // Waits; null when the operation succeeded. Reading a failure marks it as observed.
    [[nodiscard]] std::exception_ptr Exception() const { return state_->Failure(); }
    [[nodiscard]] bool FailureObserved() const { return state_->FailureObserved(); }

    // Runs the continuation once the outcome is set: where the promise says (by default on the completing
    // thread), or at once on this thread when it is already set. A continuation must not throw.
    void OnCompleted(std::function<void()> continuation) const { state_->OnCompleted(std::move(continuation)); }

    // Like OnCompleted, but only when the operation fails, and with its failure (which counts as observed).
    void OnFailed(std::function<void(const std::exception_ptr&)> continuation) const {
        // Weak, so that a pending operation nobody completes does not keep itself alive.
        state_->OnCompleted([weak = std::weak_ptr(state_), continuation = std::move(continuation)] {
            if (const auto state = weak.lock()) {
                if (const auto failure = state->Failure()) {
                    continuation(failure);
                }
            }
        });
    }

private:
    template <typename> friend class Promise;
    explicit Completion(std::shared_ptr<Detail::CompletionState<T>> state) : state_(std::move(state)) {}

    std::shared_ptr<Detail::CompletionState<T>> state_;
};

// The producing side of a Completion. The first SetValue or SetException wins; later ones are ignored.
template <typename T> class Promise {
public:
    explicit Promise(ContinuationThread continuationThread = ContinuationThread::Completing)
        : state_(std::make_shared<Detail::CompletionState<T>>(continuationThread)) {}

    [[nodiscard]] Completion<T> GetCompletion() const { return Completion<T>{state_}; }
    void SetValue(T value) const { state_->Complete(std::move(value), nullptr); }
    void SetException(std::exception_ptr failure) const { state_->Complete(std::nullopt, std::move(failure)); }

private:
    std::shared_ptr<Detail::CompletionState<T>> state_;
};

} // namespace Korvane::Pallox::Core::Base
