#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace Korvane::Pallox::Remote {

// A request of the HTTP client did not get an answer: a transport or TLS failure, a refused server
// certificate, an undecodable body or the time limit. The message is readable as it is (UTF-8); the
// platform's error code is kept for diagnosis (0 when there is none).
class HttpRequestException : public std::runtime_error {
public:
    explicit HttpRequestException(const std::string& message, std::uint32_t errorCode = 0)
        : std::runtime_error(message), errorCode_(errorCode) {}
    [[nodiscard]] std::string Message() const { return what(); }
    [[nodiscard]] std::uint32_t ErrorCode() const noexcept { return errorCode_; }

private:
    std::uint32_t errorCode_;
};

} // namespace Korvane::Pallox::Remote
