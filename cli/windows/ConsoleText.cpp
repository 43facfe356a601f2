#include "cli/windows/ConsoleText.h"

#include "cli/windows/StandardHandles.h"
#include "core/base/ArgumentErrors.h"
#include "platform/win32/PlatformErrors.h"

#include <algorithm>
#include <source_location>
#include <string>

namespace Korvane::Pallox::Cli {

namespace {

// A write of the command line's text that failed.
struct TextWriteFailure {
    [[noreturn]] static void Raise(const Platform::Win32::PlatformFailure& failure) {
        throw Core::Base::IOException(
            "Writing the text failed (Windows error " + std::to_string(failure.Call.Code) + ").", failure.Call);
    }
};

void WriteToConsole(HANDLE console, Core::Base::TextView text) {
    // Below the size some consoles refuse for one call.
    constexpr std::size_t chunk = 8192;
    while (!text.empty()) {
        const auto request = static_cast<DWORD>(std::min(text.size(), chunk));
        DWORD written = 0;
        Platform::Win32::ThrowLastErrorIf(WriteConsoleW(console, text.data(), request, &written, nullptr) == FALSE ||
                                              written == 0,
                                          "WriteConsoleW", TextWriteFailure{});
        text.remove_prefix(written);
    }
}

void WriteBytes(HANDLE handle, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto request = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), MAXDWORD));
        DWORD written = 0;
        Platform::Win32::ThrowLastErrorIf(WriteFile(handle, bytes.data(), request, &written, nullptr) == FALSE,
                                          "WriteFile", TextWriteFailure{});
        bytes.remove_prefix(written);
    }
}

} // namespace

void WriteText(HANDLE handle, Core::Base::TextView text) {
    if (handle == nullptr) {
        // The process was started without this standard handle.
        TextWriteFailure::Raise(Platform::Win32::PlatformFailure::Of(Platform::Win32::PlatformCodeKind::Win32,
                                                                     "GetStdHandle", ERROR_INVALID_HANDLE,
                                                                     std::source_location::current()));
    }
    if (IsConsole(handle)) {
        WriteToConsole(handle, text);
    } else {
        WriteBytes(handle, Core::Base::Utf8FromUtf16(text));
    }
}

} // namespace Korvane::Pallox::Cli
