#include "remote/windows/WinHttpFailure.h"

#include "remote/HttpRequestException.h"
#include "remote/windows/WinHttpErrorText.h"

namespace Korvane::Pallox::Remote {

void WinHttpFailure::Raise(const Platform::Win32::PlatformFailure& failure) const {
    throw Remote::HttpRequestException(What + ": " + WinHttpErrorText(failure.Call.Code), failure.Call.Code);
}

} // namespace Korvane::Pallox::Remote
