#include "platform/windows/StandardStreams.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace Korvane::Pallox::Platform::Windows {

HandleInputStream OpenStandardInput() {
    const HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        // No input: the C runtime has no stream to switch either.
        return HandleInputStream(nullptr);
    }
    (void)_setmode(_fileno(stdin), _O_BINARY);
    return HandleInputStream(handle);
}

HandleOutputStream OpenStandardOutput() {
    const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        // No output: every write fails, as on a pipe whose reader has gone.
        return HandleOutputStream(nullptr);
    }
    (void)std::fflush(stdout);
    (void)_setmode(_fileno(stdout), _O_BINARY);
    return HandleOutputStream(handle);
}

} // namespace Korvane::Pallox::Platform::Windows
