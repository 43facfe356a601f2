/*
 * Flushes first, because no code here runs once ExitProcess has been called.
 */
#include "platform/windows/console/ProcessEnd.h"

#include <windows.h>

#include <cstdio>

namespace Korvane::Pallox::Platform::Windows::Console {

void EndProcessNow(unsigned exitCode) noexcept {
    (void)std::fflush(nullptr);
    ExitProcess(exitCode);
}

} // namespace Korvane::Pallox::Platform::Windows::Console
