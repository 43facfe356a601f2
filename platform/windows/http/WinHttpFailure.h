#pragma once

#include "platform/windows/PlatformErrors.h"

#include <string>

namespace Korvane::Pallox::Platform::Windows::Http {

// A failed WinHTTP call as the signing API client reports it: HttpRequestException "<What>: <the error's
// text> (<code>)", carrying the code.
struct WinHttpFailure {
    std::string What;

    [[noreturn]] void Raise(const PlatformFailure& failure) const;
};

} // namespace Korvane::Pallox::Platform::Windows::Http
