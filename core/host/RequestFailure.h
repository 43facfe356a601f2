#pragma once

#include "core/base/Text.h"
#include "core/host/PalloxOptions.h"
#include "core/protocol/Messages.h"

#include <exception>
#include <optional>

namespace Korvane::Pallox::Core::Host {

// The error a failed request answers with, first matching rule first: a PalloxException as it is; a
// request the JSON mapping refuses as "Malformed request: ..."; anything else, after one log line, as an
// unexpected helper error. None when the request's own token was cancelled and the failure is that
// cancellation: then nothing is answered.
[[nodiscard]] std::optional<Protocol::ErrorBody> ErrorForFailure(const std::exception_ptr& failure,
                                                                 const std::optional<Base::Text>& command,
                                                                 bool requestCancelled,
                                                                 const PalloxOptions::LogSink& log);

} // namespace Korvane::Pallox::Core::Host
