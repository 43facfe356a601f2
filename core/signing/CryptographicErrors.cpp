/*
 * Builds exceptions for failed platform calls from an HRESULT or the thread's last error. The
 * message comes from the system's table, loses its trailing white space and is converted to UTF-8;
 * a code without a text gets a message showing its hex value.
 */
#include "core/signing/CryptographicErrors.h"

#include "core/protocol/Text.h"

#include <cstdio>
#include <memory>

namespace Korvane::Pallox::Core::Signing {

namespace {

struct LocalFreeDeleter {
    void operator()(wchar_t* buffer) const noexcept { LocalFree(buffer); }
};

std::string UnknownErrorMessage(HRESULT hResult) {
    char text[32] = {};
    std::snprintf(text, sizeof text, "Unknown error (0x%lx)", static_cast<unsigned long>(hResult));
    return text;
}

} // namespace

std::string SystemErrorMessage(HRESULT hResult) {
    wchar_t* raw = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, static_cast<DWORD>(hResult), 0, reinterpret_cast<LPWSTR>(&raw), 0, nullptr);
    // FormatMessageW allocates the text itself and leaves raw null on failure. Ownership is taken
    // at once so that the buffer is freed even if the conversion below throws.
    const std::unique_ptr<wchar_t, LocalFreeDeleter> buffer(raw);
    Protocol::TextView message(reinterpret_cast<const char16_t*>(buffer.get()), buffer ? length : 0);
    // The system's texts end with a line break.
    while (!message.empty() && message.back() <= u' ') {
        message.remove_suffix(1);
    }
    if (message.empty()) {
        return UnknownErrorMessage(hResult);
    }
    return Protocol::Utf8FromUtf16(message);
}

CryptographicException CryptographicErrorFromHResult(HRESULT hResult) {
    return {static_cast<std::int32_t>(hResult), SystemErrorMessage(hResult)};
}

CryptographicException CryptographicErrorFromLastError() {
    // GetLastError has to be read before any other system call can overwrite it, so call this
    // directly after the failure.
    return CryptographicErrorFromHResult(HRESULT_FROM_WIN32(GetLastError()));
}

} // namespace Korvane::Pallox::Core::Signing
