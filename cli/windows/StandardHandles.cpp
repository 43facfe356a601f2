#include "cli/windows/StandardHandles.h"

namespace Korvane::Pallox::Cli {

HANDLE StandardHandle(DWORD which) noexcept {
    HANDLE handle = GetStdHandle(which);
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

bool IsConsole(HANDLE handle) noexcept {
    DWORD mode = 0;
    return handle != nullptr && GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode) != FALSE;
}

} // namespace Korvane::Pallox::Cli
