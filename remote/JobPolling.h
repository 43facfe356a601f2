#pragma once

#include "core/base/Text.h"
#include "core/base/TimeProvider.h"
#include "core/json/JsonElement.h"

#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>

namespace Korvane::Pallox::Remote {

// The pause between two status requests of one job.
inline constexpr std::chrono::milliseconds PollInterval{1500};

// Asks for the job's status (askStatus sends one request and gives its answer) until its "status" equals
// expectedStatus (ignoring case) and gives that answer. The deadline (now + timeout) is tested before each
// request, so a timeout of zero or less sends none; between requests it waits PollInterval on the clock.
// A "failed" status (any case) or the deadline is a SignApiException; a stop while waiting is
// OperationCanceledException.
[[nodiscard]] Core::Json::JsonElement
PollJobStatus(const std::function<std::optional<Core::Json::JsonElement>()>& askStatus,
              const Core::Base::Text& expectedStatus, std::chrono::milliseconds timeout,
              Core::Base::TimeProvider& clock, const std::stop_token& stop);

} // namespace Korvane::Pallox::Remote
