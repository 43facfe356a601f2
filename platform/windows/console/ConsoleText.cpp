#include "platform/windows/console/ConsoleText.h"

#include "core/protocol/ArgumentErrors.h"
#include "platform/windows/console/StandardHandles.h"

#include <algorithm>
#include <string>

namespace Korvane::Pallox::Platform::Windows::Console {

namespace {

[[noreturn]] void ThrowWriteFailure(DWORD error) {
    throw Core::Protocol::IOException("Writing the text failed (Windows error " + std::to_string(error) + ").");
}

void WriteToConsole(HANDLE console, Core::Protocol::TextView text) {
    // Below the size some consoles refuse for one call.
    constexpr std::size_t chunk = 8192;
    while (!text.empty()) {
        const auto request = static_cast<DWORD>(std::min(text.size(), chunk));
        DWORD written = 0;
        if (WriteConsoleW(console, text.data(), request, &written, nullptr) == FALSE || written == 0) {
            ThrowWriteFailure(GetLastError());
        }
        text.remove_prefix(written);
    }
}

void WriteBytes(HANDLE handle, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto request = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), MAXDWORD));
        DWORD written = 0;
        if (WriteFile(handle, bytes.data(), request, &written, nullptr) == FALSE) {
            ThrowWriteFailure(GetLastError());
        }
        bytes.remove_prefix(written);
    }
}

} // namespace

void WriteText(HANDLE handle, Core::Protocol::TextView text) {
    if (handle == nullptr) {
        ThrowWriteFailure(ERROR_INVALID_HANDLE);
    }
    if (IsConsole(handle)) {
        WriteToConsole(handle, text);
    } else {
        WriteBytes(handle, Core::Protocol::Utf8FromUtf16(text));
    }
}

} // namespace Korvane::Pallox::Platform::Windows::Console
