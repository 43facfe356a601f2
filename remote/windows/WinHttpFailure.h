#pragma once

#include "platform/win32/PlatformErrors.h"

#include <string>

namespace Korvane::Pallox::Remote {

// A failed WinHTTP call as the signing API client reports it: HttpRequestException "<What>: <the error's
// text> (<code>)", carrying the code.
struct WinHttpFailure {
    std::string What;

    [[noreturn]] void Raise(const Platform::Win32::PlatformFailure& failure) const;
};

} // namespace Korvane::Pallox::Remote
