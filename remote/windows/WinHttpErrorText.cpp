#include "remote/windows/WinHttpErrorText.h"

#include "core/base/Text.h"
#include "platform/win32/SystemErrorMessage.h"
#include "platform/win32/UniqueHandles.h"

#include <winhttp.h>

namespace Korvane::Pallox::Remote {

namespace {

// WinHTTP's own codes have their texts in its module, not in the system's table.
std::string WinHttpModuleMessage(DWORD code) {
    const HMODULE module = GetModuleHandleW(L"winhttp.dll");
    if (module == nullptr) {
        return {};
    }
    Platform::Win32::UniqueLocalMemory<wchar_t> buffer;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS,
                       module, code, 0, reinterpret_cast<LPWSTR>(buffer.put()), 0, nullptr);
    Core::Base::TextView message(reinterpret_cast<const char16_t*>(buffer.get()), buffer ? length : 0);
    while (!message.empty() && message.back() <= u' ') {
        message.remove_suffix(1);
    }
    return Core::Base::Utf8FromUtf16(message);
}

} // namespace

std::string WinHttpErrorText(DWORD code) {
    std::string message;
    if (code >= WINHTTP_ERROR_BASE && code <= WINHTTP_ERROR_LAST) {
        message = WinHttpModuleMessage(code);
        // The system's table has no texts for these codes: without the module's, the code alone tells.
        if (message.empty()) {
            message = "erro do WinHTTP";
        }
    } else {
        message = Platform::Win32::SystemErrorMessage(static_cast<HRESULT>(code));
    }
    return message + " (" + std::to_string(code) + ")";
}

} // namespace Korvane::Pallox::Remote
