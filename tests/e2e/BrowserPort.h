#pragma once

#include "platform/win32/UniqueHandles.h"
#include "platform/windows/HandleInputStream.h"
#include "platform/windows/HandleOutputStream.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

namespace Korvane::Pallox::Tests::Session {

// The browser's side of one native-messaging connection: an anonymous pipe each way. The host gets
// streams over its two ends; the browser writes requests and a reader of its own collects the answers,
// so a host that never answers makes Receive give up instead of hanging the session.
class BrowserPort {
public:
    // Long enough for any prompt the user script answers, short of the prompts' own time limit.
    static constexpr std::chrono::seconds AnswerBound{60};

    BrowserPort();
    BrowserPort(const BrowserPort&) = delete;
    BrowserPort& operator=(const BrowserPort&) = delete;
    BrowserPort(BrowserPort&&) = delete;
    BrowserPort& operator=(BrowserPort&&) = delete;
    // Closes every end still open, which also ends the reader.
    ~BrowserPort();

    [[nodiscard]] Core::Protocol::IInputStream& HostInput() noexcept { return hostInput_; }
    [[nodiscard]] Core::Protocol::IOutputStream& HostOutput() noexcept { return hostOutput_; }

    void Send(const nlohmann::ordered_json& request);
    // The next answer, or none when the host closed its output, sent no JSON or stayed silent past the bound.
    [[nodiscard]] std::optional<nlohmann::ordered_json> Receive();
    // The browser goes away: the host's input ends.
    void CloseHostInput() noexcept;
    // Only once the host's run has returned: closes the host's output end and tells whether nothing
    // arrived after the answers already received.
    [[nodiscard]] bool HostWroteNothingMore();

private:
    struct Pipe {
        Platform::Win32::UniqueKernelHandle ReadEnd;
        Platform::Win32::UniqueKernelHandle WriteEnd;
    };
    [[nodiscard]] static Pipe CreateAnonymousPipe();
    void CollectAnswers() noexcept;

    Pipe toHost_;
    Pipe fromHost_;
    Platform::Windows::HandleInputStream hostInput_{toHost_.ReadEnd.get()};
    Platform::Windows::HandleOutputStream hostOutput_{fromHost_.WriteEnd.get()};
    Platform::Windows::HandleOutputStream requests_{toHost_.WriteEnd.get()};

    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::optional<nlohmann::ordered_json>> answers_;
    bool ended_ = false;
    std::jthread reader_;
};

} // namespace Korvane::Pallox::Tests::Session
