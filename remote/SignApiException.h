#pragma once

#include <stdexcept>
#include <string>

namespace Korvane::Pallox::Remote {

// The signing API refused a request or a job did not end as expected. The message is Portuguese (UTF-8)
// and is all there is: no code, no inner error.
class SignApiException : public std::runtime_error {
public:
    explicit SignApiException(const std::string& message) : std::runtime_error(message) {}
    [[nodiscard]] std::string Message() const { return what(); }
};

} // namespace Korvane::Pallox::Remote
