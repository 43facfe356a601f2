#pragma once

#include "core/base/Completion.h"
#include "core/host/ICommandProcessor.h"

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

namespace Korvane::Pallox::Core::Host::Testing {

// A request the fake holds open until the test answers it, whatever its token says, like a signature
// that cannot be interrupted once it has begun.
class HeldRequest {
public:
    HeldRequest(Base::Promise<Protocol::Payload> promise, std::stop_token stopToken)
        : promise_(std::move(promise)), stopToken_(std::move(stopToken)) {}

    void Answer(const std::string& text) const;
    [[nodiscard]] bool WasCancelled() const { return stopToken_.stop_requested(); }

private:
    Base::Promise<Protocol::Payload> promise_;
    std::stop_token stopToken_;
};

// A processor whose answers the test scripts, by the text of each request:
//   "hold"       held open (see HeldRequest);
//   "never"      never answered, not even on cancellation;
//   "throw"      fails with a runtime_error "scripted failure";
//   "throw-now"  throws that failure from HandleAsync itself;
//   "big:N"      answered with N bytes;
//   "later:..."  answered "echo:later:..." from another thread;
//   anything else at once with "echo:" + the text.
class FakeProcessor final : public ICommandProcessor {
public:
    [[nodiscard]] Base::Completion<Protocol::Payload> HandleAsync(std::shared_ptr<const Protocol::Payload> payload,
                                                                  std::stop_token stopToken) override;
    void Log(const std::string& line) override;
    void Dispose() override;

    [[nodiscard]] std::vector<std::string> Requests();
    // False when fewer requests arrived within a generous wait.
    [[nodiscard]] bool WaitForRequests(std::size_t count);
    [[nodiscard]] std::vector<std::string> LogLines();
    [[nodiscard]] std::shared_ptr<HeldRequest> Held();
    [[nodiscard]] int DisposeCount();
    // False when the processor was not disposed within a generous wait.
    [[nodiscard]] bool WaitUntilDisposed();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> requests_;
    std::vector<std::string> logLines_;
    std::shared_ptr<HeldRequest> held_;
    int disposeCount_ = 0;
};

} // namespace Korvane::Pallox::Core::Host::Testing
