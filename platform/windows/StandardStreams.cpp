/*
 * Wraps the process's standard handles as streams after switching the matching C runtime
 * descriptor to binary mode.
 */
#include "platform/windows/StandardStreams.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace Korvane::Pallox::Platform::Windows {

HandleInputStream OpenStandardInput() {
    (void)_setmode(_fileno(stdin), _O_BINARY);
    return HandleInputStream(GetStdHandle(STD_INPUT_HANDLE));
}

// Text still buffered in stdout is flushed first, so it leaves before the mode changes and ahead
// of bytes written straight to the handle.
HandleOutputStream OpenStandardOutput() {
    (void)std::fflush(stdout);
    (void)_setmode(_fileno(stdout), _O_BINARY);
    return HandleOutputStream(GetStdHandle(STD_OUTPUT_HANDLE));
}

} // namespace Korvane::Pallox::Platform::Windows
