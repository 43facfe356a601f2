/*
 * Builds the exception for a failed WinHTTP call, passing the code separately too, so that a
 * handler need not parse the message.
 */
#include "platform/windows/http/WinHttpFailure.h"

#include "platform/windows/http/WinHttpErrorText.h"
#include "remote/HttpRequestException.h"

namespace Korvane::Pallox::Platform::Windows::Http {

void WinHttpFailure::Raise(const PlatformFailure& failure) const {
    throw Remote::HttpRequestException(What + ": " + WinHttpErrorText(failure.Call.Code), failure.Call.Code);
}

} // namespace Korvane::Pallox::Platform::Windows::Http
