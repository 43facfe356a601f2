#pragma once

// clang-format off: the other platform headers need windows.h before them.
#include <windows.h>
// clang-format on

#include <string>

namespace Korvane::Pallox::Platform::Win32 {

// The system's message for an HRESULT (or a Win32 code, which is its own HRESULT below 0x10000) as
// FormatMessageW gives it, without the trailing line break; "Unknown error (0x...)" when the system has none.
[[nodiscard]] std::string SystemErrorMessage(HRESULT hResult);

} // namespace Korvane::Pallox::Platform::Win32
