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
using Core::Base::TextView;
using Core::Base::Utf8FromUtf16;

// A member of the status answer as the failure message shows it.
std::string TextOr(const std::optional<Text>& text) {
    return text ? Utf8FromUtf16(ConsoleSafe(*text)) : std::string();
}

Text AsciiText(const std::string& ascii) {
    return {ascii.begin(), ascii.end()};
}

} // namespace

Core::Json::JsonElement SignApi::PollAsync(const Text& jobId, const Text& expectedStatus,
                                           std::chrono::milliseconds timeout, const std::stop_token& stop) {
    const auto deadline = clock_->GetUtcNow() + timeout;
    std::optional<Core::Json::JsonElement> last;
    while (true) {
        if (clock_->GetUtcNow() >= deadline) {
            const auto seconds = std::llround(std::chrono::duration<double>(timeout).count());
            throw SignApiException("o job não chegou a '" + Utf8FromUtf16(expectedStatus) + "' em " +
                                   std::to_string(seconds) +
                                   "s (último estado: " + TextOr(Str(last ? &*last : nullptr, u"status")) + ")");
        }
        last = CallAsync(HttpMethod::Get, u"/api/Sign/status/" + AsciiText(EscapeDataString(jobId)),
                         {{u"signCode", signCode_}}, std::nullopt, {}, stop);
        const Core::Json::JsonElement* status = last ? &*last : nullptr;
        if (const std::optional<Text> state = Str(status, u"status")) {
            if (Core::Base::EqualsIgnoringAsciiCase(*state, expectedStatus)) {
                return std::move(*last);
            }
            if (Core::Base::EqualsIgnoringAsciiCase(*state, u"failed")) {
                throw SignApiException("o job falhou: error=" + TextOr(Str(status, u"error")) +
                                       " errorCode=" + TextOr(Str(status, u"errorCode")));
            }
        }
        Pause(stop);
    }
}

void SignApi::Pause(const std::stop_token& stop) const {
    std::mutex mutex;
    std::condition_variable_any changed;
    bool due = false;
    const auto timer = clock_->CreateTimer(PollInterval, [&] {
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

} // namespace Korvane::Pallox::Remote
