#pragma once

#include "platform/win32/UniqueHandle.h"

// clang-format off: the other platform headers need windows.h before them.
#include <windows.h>
// clang-format on

#include <winhttp.h>

namespace Korvane::Pallox::Remote {

// A WinHTTP session, connection or request handle, closed when its owner goes.
using UniqueInternetHandle =
    Platform::Win32::UniqueHandle<Platform::Win32::HandleTraits<HINTERNET, &WinHttpCloseHandle>>;

} // namespace Korvane::Pallox::Remote
