#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace Korvane::Pallox::Core::Signing {

// A failure of the platform's cryptography: its HRESULT and the platform's own message (UTF-8).
class CryptographicException : public std::runtime_error {
public:
    CryptographicException(std::int32_t hResult, const std::string& message)
        : std::runtime_error(message), hResult_(hResult) {}

    [[nodiscard]] std::int32_t HResult() const noexcept { return hResult_; }
    [[nodiscard]] std::string Message() const { return what(); }

private:
    std::int32_t hResult_;
};

} // namespace Korvane::Pallox::Core::Signing
