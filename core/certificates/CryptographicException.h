#pragma once

#include "core/base/PlatformCall.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace Korvane::Pallox::Core::Certificates {

// A failure of the platform's cryptography: its HRESULT and the platform's own message (UTF-8), and the
// call that failed when the platform reported it.
class CryptographicException : public std::runtime_error {
public:
    CryptographicException(std::int32_t hResult, const std::string& message)
        : std::runtime_error(message), hResult_(hResult) {}
    CryptographicException(std::int32_t hResult, const std::string& message, Base::PlatformCall call)
        : std::runtime_error(message), hResult_(hResult), call_(std::move(call)) {}

    [[nodiscard]] std::int32_t HResult() const noexcept { return hResult_; }
    [[nodiscard]] std::string Message() const { return what(); }
    [[nodiscard]] const std::optional<Base::PlatformCall>& Call() const noexcept { return call_; }

private:
    std::int32_t hResult_;
    std::optional<Base::PlatformCall> call_;
};

} // namespace Korvane::Pallox::Core::Certificates
