#include "platform/win32/SystemErrorMessage.h"

#include "core/base/Text.h"
#include "platform/win32/UniqueHandles.h"

#include <cstdio>

namespace Korvane::Pallox::Platform::Win32 {

namespace {

std::string UnknownErrorMessage(HRESULT hResult) {
    char text[32] = {};
    std::snprintf(text, sizeof text, "Unknown error (0x%lx)", static_cast<unsigned long>(hResult));
    return text;
}

} // namespace

std::string SystemErrorMessage(HRESULT hResult) {
    UniqueLocalMemory<wchar_t> buffer;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, static_cast<DWORD>(hResult), 0, reinterpret_cast<LPWSTR>(buffer.put()), 0, nullptr);
    Core::Base::TextView message(reinterpret_cast<const char16_t*>(buffer.get()), buffer ? length : 0);
    // The system's texts end with a line break.
    while (!message.empty() && message.back() <= u' ') {
        message.remove_suffix(1);
    }
    if (message.empty()) {
        return UnknownErrorMessage(hResult);
    }
    return Core::Base::Utf8FromUtf16(message);
}

} // namespace Korvane::Pallox::Platform::Win32
