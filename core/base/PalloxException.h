#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace Korvane::Pallox::Core::Base {

// The protocol's one refusal: a fixed code that travels on the wire plus an English message (UTF-8).
class PalloxException : public std::runtime_error {
public:
    PalloxException(std::string code, const std::string& message);
    PalloxException(std::string code, const std::string& message, std::exception_ptr inner);

    [[nodiscard]] const std::string& Code() const noexcept { return code_; }
    [[nodiscard]] std::string Message() const { return what(); }
    // The lower failure, kept for diagnosis only; it never reaches the wire.
    [[nodiscard]] std::exception_ptr Inner() const noexcept { return inner_; }

    [[nodiscard]] static PalloxException InvalidArgument(const std::string& message);

private:
    std::string code_;
    std::exception_ptr inner_;
};

namespace ErrorCodes {
inline constexpr const char* InvalidArgument = "ERR_INVALID_ARGUMENT";
inline constexpr const char* OriginRefused = "ERR_ORIGIN_REFUSED";
inline constexpr const char* UnknownCertificate = "ERR_UNKNOWN_CERTIFICATE";
inline constexpr const char* NoPrivateKey = "ERR_NO_PRIVATE_KEY";
inline constexpr const char* WrongPassword = "ERR_WRONG_PASSWORD";
inline constexpr const char* UserCancelled = "ERR_USER_CANCELLED";
inline constexpr const char* UserTimeout = "ERR_USER_TIMEOUT";
inline constexpr const char* NativeUnavailable = "ERR_NATIVE_UNAVAILABLE";
inline constexpr const char* SigningFailed = "ERR_SIGNING_FAILED";
} // namespace ErrorCodes

} // namespace Korvane::Pallox::Core::Base
