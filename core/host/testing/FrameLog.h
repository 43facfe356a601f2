#pragma once

#include "core/protocol/Frame.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace Korvane::Pallox::Core::Host::Testing {

// The payloads a host wrote, in order, as the test side received them.
class FrameLog {
public:
    void Add(Protocol::Payload payload);

    // False when fewer than count frames arrived within a generous wait.
    [[nodiscard]] bool WaitForCount(std::size_t count);
    [[nodiscard]] std::vector<std::string> Texts();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Protocol::Payload> payloads_;
};

} // namespace Korvane::Pallox::Core::Host::Testing
