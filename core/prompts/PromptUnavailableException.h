#pragma once

#include "core/base/PlatformCall.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace Korvane::Pallox::Core::Prompts {

// A native dialog could not be shown at all. The message (UTF-8) is the prompt's own; the platform call
// that failed comes with it when one did.
class PromptUnavailableException : public std::runtime_error {
public:
    explicit PromptUnavailableException(const std::string& message) : std::runtime_error(message) {}
    PromptUnavailableException(const std::string& message, Base::PlatformCall call)
        : std::runtime_error(message), call_(std::move(call)) {}

    [[nodiscard]] const std::optional<Base::PlatformCall>& Call() const noexcept { return call_; }

private:
    std::optional<Base::PlatformCall> call_;
};

} // namespace Korvane::Pallox::Core::Prompts
