#pragma once

#include "platform/win32/PlatformErrors.h"

// clang-format off: the other platform headers need windows.h before them.
#include <windows.h>
// clang-format on

#include <chrono>
#include <cstdint>
#include <string>
#include <winhttp.h>

namespace Korvane::Pallox::Remote {

// How a request of the transport that got no usable answer is reported: HttpRequestException with the
// request's description (method and path, never the query) and what went wrong. Also the report of the
// request's failed platform calls (see PlatformErrors.h).
class RequestFailures {
public:
    RequestFailures(std::string description, std::chrono::milliseconds limit)
        : description_(std::move(description)), limit_(limit) {}

    // The server's certificate was judged and refused; error is the platform's code, if any.
    [[noreturn]] void CertificateRefused(DWORD error) const;
    [[noreturn]] void TimedOut(DWORD error = ERROR_WINHTTP_TIMEOUT) const;
    // A failed platform call: a time-out code reads as the time limit, any other as its text and code.
    [[noreturn]] void Failed(DWORD error) const;
    [[noreturn]] void Truncated(std::size_t received, std::uint64_t declared) const;
    [[noreturn]] void TooLarge(std::size_t limit) const;

    [[noreturn]] void Raise(const Platform::Win32::PlatformFailure& failure) const { Failed(failure.Call.Code); }

private:
    std::string description_;
    std::chrono::milliseconds limit_;
};

} // namespace Korvane::Pallox::Remote
