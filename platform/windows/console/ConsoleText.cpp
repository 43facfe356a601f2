/*
 * Writes text in a loop, through WriteConsoleW for a console and WriteFile for anything else. Each
 * loop drops only what the system reports as written, so a partial write resumes at the right
 * place. Failed system calls go through TextWriteFailure, which puts the Windows error code into
 * the exception's message.
 */
#include "platform/windows/console/ConsoleText.h"

#include "core/protocol/ArgumentErrors.h"
#include "platform/windows/PlatformErrors.h"
#include "platform/windows/console/StandardHandles.h"

#include <algorithm>
#include <source_location>
#include <string>

namespace Korvane::Pallox::Platform::Windows::Console {

namespace {

// A write of the command line's text that failed.
struct TextWriteFailure {
    [[noreturn]] static void Raise(const PlatformFailure& failure) {
        throw Core::Protocol::IOException(
            "Writing the text failed (Windows error " + std::to_string(failure.Call.Code) + ").", failure.Call);
    }
};

void WriteToConsole(HANDLE console, Core::Protocol::TextView text) {
    // Below the size some consoles refuse for one call.
    constexpr std::size_t chunk = 8192;
    while (!text.empty()) {
        // When each call writes all it is given, 20000 units go out as 8192, 8192 and 3616.
        const auto request = static_cast<DWORD>(std::min(text.size(), chunk));
        DWORD written = 0;
        // A successful call that wrote nothing counts as a failure too; otherwise the loop would
        // never end.
        ThrowLastErrorIf(WriteConsoleW(console, text.data(), request, &written, nullptr) == FALSE || written == 0,
                         "WriteConsoleW", TextWriteFailure{});
        text.remove_prefix(written);
    }
}

void WriteBytes(HANDLE handle, std::string_view bytes) {
    while (!bytes.empty()) {
        // WriteFile takes a 32-bit count, so longer input is split instead of having its size
        // truncated.
        const auto request = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), MAXDWORD));
        DWORD written = 0;
        ThrowLastErrorIf(WriteFile(handle, bytes.data(), request, &written, nullptr) == FALSE, "WriteFile",
                         TextWriteFailure{});
        bytes.remove_prefix(written);
    }
}

} // namespace

void WriteText(HANDLE handle, Core::Protocol::TextView text) {
    if (handle == nullptr) {
        // The process was started without this standard handle.
        TextWriteFailure::Raise(PlatformFailure::Of(PlatformCodeKind::Win32, "GetStdHandle", ERROR_INVALID_HANDLE,
                                                    std::source_location::current()));
    }
    if (IsConsole(handle)) {
        WriteToConsole(handle, text);
    } else {
        // The temporary UTF-8 string lives until the call returns, so the view of it stays valid
        // throughout.
        WriteBytes(handle, Core::Protocol::Utf8FromUtf16(text));
    }
}

} // namespace Korvane::Pallox::Platform::Windows::Console
