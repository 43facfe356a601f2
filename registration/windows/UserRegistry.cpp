#include "registration/windows/UserRegistry.h"

#include "core/base/ArgumentErrors.h"
#include "platform/win32/Advapi32Methods.h"
#include "platform/win32/PlatformErrors.h"
#include "platform/win32/SystemErrorMessage.h"
#include "platform/win32/UniqueHandles.h"
#include "platform/win32/WideText.h"

namespace Korvane::Pallox::Registration {

namespace {

using Core::Base::Text;
using Core::Base::TextView;
using Platform::Win32::AsWide;
using Platform::Win32::ThrowIfWin32Error;

// A failed registry call: what was being done to which key, with the system's reason.
struct RegistryFailure {
    // Both views only borrow their text, so a failure must not outlive the call it is built for.
    std::string_view Action;
    TextView KeyPath;

    [[noreturn]] void Raise(const Platform::Win32::PlatformFailure& failure) const {
        throw Core::Base::IOException(std::string(Action) + " HKCU\\" + Core::Base::Utf8FromUtf16(KeyPath) + ": " +
                                          Platform::Win32::SystemErrorMessage(static_cast<HRESULT>(failure.Call.Code)),
                                      failure.Call);
    }
};

} // namespace

void UserRegistry::SetDefaultValue(TextView keyPath, TextView value) {
    const Text path(keyPath);
    Platform::Win32::UniqueRegistryKey key;
    ThrowIfWin32Error(Platform::Win32::Advapi32Methods::RegCreateKeyExW(HKEY_CURRENT_USER, AsWide(path), 0, nullptr,
                                                                        REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                                                                        key.put(), nullptr),
                      "RegCreateKeyExW", RegistryFailure{"não foi possível criar a chave", keyPath});
    const Text data(value);
    // A string value holds its terminating null.
    const auto size = static_cast<DWORD>((data.size() + 1) * sizeof(char16_t));
    ThrowIfWin32Error(Platform::Win32::Advapi32Methods::RegSetValueExW(
                          key.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()), size),
                      "RegSetValueExW", RegistryFailure{"não foi possível escrever o valor da chave", keyPath});
}

void UserRegistry::DeleteKey(TextView keyPath) {
    const Text path(keyPath);
    const LSTATUS status = Platform::Win32::Advapi32Methods::RegDeleteKeyW(HKEY_CURRENT_USER, AsWide(path));
    if (status != ERROR_FILE_NOT_FOUND) {
        ThrowIfWin32Error(status, "RegDeleteKeyW", RegistryFailure{"não foi possível remover a chave", keyPath});
    }
}

} // namespace Korvane::Pallox::Registration
