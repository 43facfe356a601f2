#pragma once

#include "platform/win32/UniqueHandles.h"
#include "remote/windows/WinHttpMethods.h"

namespace Korvane::Pallox::Remote {

// A WinHTTP session, connection or request handle, closed when its owner goes.
using UniqueInternetHandle = Platform::Win32::BoundUniqueHandle<HINTERNET, WinHttpMethods::WinHttpCloseHandle>;

} // namespace Korvane::Pallox::Remote
