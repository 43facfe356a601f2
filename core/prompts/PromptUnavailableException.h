#pragma once

#include <stdexcept>
#include <string>

namespace Korvane::Pallox::Core::Prompts {

// A native dialog could not be shown at all. The message (UTF-8) is the prompt's own.
class PromptUnavailableException : public std::runtime_error {
public:
    explicit PromptUnavailableException(const std::string& message) : std::runtime_error(message) {}
};

} // namespace Korvane::Pallox::Core::Prompts
