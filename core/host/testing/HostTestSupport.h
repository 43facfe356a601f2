#pragma once

#include "core/host/NativeMessagingHost.h"
#include "core/host/testing/FakeProcessor.h"
#include "core/host/testing/HostConnection.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <thread>

namespace Korvane::Pallox::Core::Host::Testing {

enum class StreamKind { Memory, Pipe };

// A connection of the named kind; a kind this program was not linked with fails the test that asks for it.
[[nodiscard]] inline std::unique_ptr<HostConnection> Connect(StreamKind kind, std::size_t failAfterFrames = NeverFail) {
    const std::string name = kind == StreamKind::Memory ? "Memory" : "Pipe";
    for (const ConnectionKind& known : ConnectionKinds()) {
        if (known.Name == name) {
            return known.Connect(failAfterFrames);
        }
    }
    throw std::logic_error("no " + name + " connections in this test program");
}

[[nodiscard]] inline std::string ErrorJson(const std::string& code, const std::string& message) {
    return R"({"error":{"code":")" + code + R"(","message":")" + message + R"("}})";
}

// A host over a connection, its run on a thread of its own, and what the run ended with.
class RunningHost {
public:
    RunningHost(HostConnection& connection, std::shared_ptr<FakeProcessor> processor)
        : host_(connection.HostInput(), connection.HostOutput(), std::move(processor)),
          thread_([this](const std::stop_token& stopToken) { Run(stopToken); }) {}

    void Cancel() { thread_.request_stop(); }
    // Waits for RunAsync to return and gives what it raised, if anything.
    [[nodiscard]] std::exception_ptr Join() {
        thread_.join();
        return failure_;
    }

private:
    void Run(const std::stop_token& stopToken) noexcept {
        try {
            host_.RunAsync(stopToken);
        } catch (...) {
            failure_ = std::current_exception();
        }
    }

    NativeMessagingHost host_;
    std::exception_ptr failure_;
    std::jthread thread_;
};

} // namespace Korvane::Pallox::Core::Host::Testing
