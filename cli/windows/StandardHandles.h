#pragma once

#include <windows.h>

namespace Korvane::Pallox::Cli {

// The process's standard handle (STD_INPUT_HANDLE, STD_OUTPUT_HANDLE or STD_ERROR_HANDLE); null when the
// process was started without one.
[[nodiscard]] HANDLE StandardHandle(DWORD which) noexcept;

// A console, not a file, pipe or character device such as NUL: a character device whose console mode
// can be read.
[[nodiscard]] bool IsConsole(HANDLE handle) noexcept;

} // namespace Korvane::Pallox::Cli
