#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace Korvane::Pallox::Cli {

// A command line that breaks a command's grammar. The message is Portuguese (UTF-8); the dispatcher
// prints it and ends with exit code 2. The cause, when there is one, is kept for diagnosis only.
class CliUsageException : public std::runtime_error {
public:
    explicit CliUsageException(const std::string& message) : std::runtime_error(message) {}
    CliUsageException(const std::string& message, std::exception_ptr cause)
        : std::runtime_error(message), cause_(std::move(cause)) {}

    [[nodiscard]] std::string Message() const { return what(); }
    [[nodiscard]] std::exception_ptr Cause() const noexcept { return cause_; }

private:
    std::exception_ptr cause_;
};

} // namespace Korvane::Pallox::Cli
