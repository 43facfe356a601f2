#include "core/host/testing/FakeProcessor.h"

#include "core/base/DetachedThread.h"

#include <chrono>
#include <stdexcept>
#include <utility>

namespace Korvane::Pallox::Core::Host::Testing {
namespace {

using Protocol::Payload;

Payload Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

} // namespace

// Runs the waiting continuations on the calling thread before it returns; a second answer is
// ignored.
void HeldRequest::Answer(const std::string& text) const {
    promise_.SetValue(Bytes(text));
}

Base::Completion<Payload> FakeProcessor::HandleAsync(std::shared_ptr<const Payload> payload,
                                                     std::stop_token stopToken) {
    const std::string text(payload->begin(), payload->end());
    const std::scoped_lock lock(mutex_);
    requests_.push_back(text);
    changed_.notify_all();
    if (text == "throw-now") {
        throw std::runtime_error("scripted failure");
    }
    Base::Promise<Payload> promise;
    if (text == "throw") {
        promise.SetException(std::make_exception_ptr(std::runtime_error("scripted failure")));
    } else if (text == "hold") {
        held_ = std::make_shared<HeldRequest>(promise, stopToken);
    } else if (text == "never") {
        static_cast<void>(promise);
    } else if (text.starts_with("big:")) {
        promise.SetValue(Payload(std::stoul(text.substr(4)), 'x'));
    } else if (text.starts_with("later:")) {
        // Never joined and holding only the promise: the last owner of the fake may be the host's
        // continuation that this very answer runs.
        Base::DetachedThread::Start([promise, text] { promise.SetValue(Bytes("echo:" + text)); });
    } else {
        promise.SetValue(Bytes("echo:" + text));
    }
    return promise.GetCompletion();
}

void FakeProcessor::Log(const std::string& line) {
    const std::scoped_lock lock(mutex_);
    logLines_.push_back(line);
}

void FakeProcessor::Dispose() {
    const std::scoped_lock lock(mutex_);
    ++disposeCount_;
    changed_.notify_all();
}

std::vector<std::string> FakeProcessor::Requests() {
    const std::scoped_lock lock(mutex_);
    return requests_;
}

bool FakeProcessor::WaitForRequests(std::size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(60), [&] { return requests_.size() >= count; });
}

std::vector<std::string> FakeProcessor::LogLines() {
    const std::scoped_lock lock(mutex_);
    return logLines_;
}

std::shared_ptr<HeldRequest> FakeProcessor::Held() {
    const std::scoped_lock lock(mutex_);
    return held_;
}

int FakeProcessor::DisposeCount() {
    const std::scoped_lock lock(mutex_);
    return disposeCount_;
}

bool FakeProcessor::WaitUntilDisposed() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(60), [this] { return disposeCount_ > 0; });
}

} // namespace Korvane::Pallox::Core::Host::Testing
