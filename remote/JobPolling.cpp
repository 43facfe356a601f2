#include "remote/JobPolling.h"

#include "core/base/ArgumentErrors.h"
#include "remote/ConsoleSafeText.h"
#include "remote/SignApi.h"
#include "remote/SignApiException.h"

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <string>

namespace Korvane::Pallox::Remote {

namespace {

using Core::Base::Text;
using Core::Base::Utf8FromUtf16;

// A member of the status answer as the failure message shows it.
std::string TextOr(const std::optional<Text>& text) {
    return text ? Utf8FromUtf16(ConsoleSafe(*text)) : std::string();
}

void Pause(Core::Base::TimeProvider& clock, const std::stop_token& stop) {
    std::mutex mutex;
    std::condition_variable_any changed;
    bool due = false;
    const auto timer = clock.CreateTimer(PollInterval, [&] {
        {
            const std::scoped_lock lock(mutex);
            due = true;
        }
        changed.notify_all();
    });
    std::unique_lock lock(mutex);
    if (!changed.wait(lock, stop, [&due] { return due; })) {
        throw Core::Base::OperationCanceledException();
    }
}

} // namespace

Core::Json::JsonElement PollJobStatus(const std::function<std::optional<Core::Json::JsonElement>()>& askStatus,
                                      const Text& expectedStatus, std::chrono::milliseconds timeout,
                                      Core::Base::TimeProvider& clock, const std::stop_token& stop) {
    const auto deadline = clock.GetUtcNow() + timeout;
    std::optional<Core::Json::JsonElement> last;
    while (true) {
        if (clock.GetUtcNow() >= deadline) {
            const auto seconds = std::llround(std::chrono::duration<double>(timeout).count());
            throw SignApiException(
                "o job não chegou a '" + Utf8FromUtf16(expectedStatus) + "' em " + std::to_string(seconds) +
                "s (último estado: " + TextOr(SignApi::Str(last ? &*last : nullptr, u"status")) + ")");
        }
        last = askStatus();
        const Core::Json::JsonElement* status = last ? &*last : nullptr;
        if (const std::optional<Text> state = SignApi::Str(status, u"status")) {
            if (Core::Base::EqualsIgnoringAsciiCase(*state, expectedStatus)) {
                return std::move(*last);
            }
            if (Core::Base::EqualsIgnoringAsciiCase(*state, u"failed")) {
                throw SignApiException("o job falhou: error=" + TextOr(SignApi::Str(status, u"error")) +
                                       " errorCode=" + TextOr(SignApi::Str(status, u"errorCode")));
            }
        }
        Pause(clock, stop);
    }
}

} // namespace Korvane::Pallox::Remote
