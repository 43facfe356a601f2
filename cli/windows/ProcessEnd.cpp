#include "cli/windows/ProcessEnd.h"

#include <windows.h>

#include <cstdio>

namespace Korvane::Pallox::Cli {

void EndProcessNow(unsigned exitCode) noexcept {
    // Standard error's diagnostics go through the C runtime; the frames on standard output were written
    // unbuffered, and no static object holds anything the system does not release with the process.
    (void)std::fflush(nullptr);
    // Not ExitProcess: it runs the detach code of every loaded DLL while the other threads, ended at any
    // point, may hold a lock that code takes, and the process would then never end.
    if (TerminateProcess(GetCurrentProcess(), exitCode) == FALSE) {
        ExitProcess(exitCode);
    }
    // The termination is under way and takes this thread with it.
    for (;;) {
        Sleep(INFINITE);
    }
}

} // namespace Korvane::Pallox::Cli
