#pragma once

#include "platform/windows/UniqueHandle.h"

// clang-format off: the other platform headers need windows.h before them.
#include <windows.h>
// clang-format on

#include <winhttp.h>

namespace Korvane::Pallox::Platform::Windows::Http {

// A WinHTTP session, connection or request handle, closed when its owner goes.
using UniqueInternetHandle = UniqueHandle<HandleTraits<HINTERNET, &WinHttpCloseHandle>>;

} // namespace Korvane::Pallox::Platform::Windows::Http
