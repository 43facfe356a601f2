#include "registration/windows/UserRegistry.h"

#include "core/protocol/ArgumentErrors.h"
#include "platform/windows/SystemErrorMessage.h"
#include "platform/windows/WideText.h"
#include "registration/windows/WindowsOwners.h"

namespace Korvane::Pallox::Registration::Windows {

namespace {

using Core::Protocol::Text;
using Core::Protocol::TextView;
using Platform::Windows::AsWide;

[[noreturn]] void Fail(std::string_view action, TextView keyPath, LSTATUS status) {
    throw Core::Protocol::IOException(std::string(action) + " HKCU\\" + Core::Protocol::Utf8FromUtf16(keyPath) + ": " +
                                      Platform::Windows::SystemErrorMessage(static_cast<HRESULT>(status)));
}

} // namespace

void UserRegistry::SetDefaultValue(TextView keyPath, TextView value) {
    const Text path(keyPath);
    HKEY raw = nullptr;
    LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, AsWide(path), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                     KEY_SET_VALUE, nullptr, &raw, nullptr);
    const OwnedRegistryKey key(raw);
    if (status != ERROR_SUCCESS) {
        Fail("não foi possível criar a chave", keyPath, status);
    }
    const Text data(value);
    // A string value holds its terminating null.
    const auto size = static_cast<DWORD>((data.size() + 1) * sizeof(char16_t));
    status = RegSetValueExW(key.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()), size);
    if (status != ERROR_SUCCESS) {
        Fail("não foi possível escrever o valor da chave", keyPath, status);
    }
}

void UserRegistry::DeleteKey(TextView keyPath) {
    const Text path(keyPath);
    const LSTATUS status = RegDeleteKeyW(HKEY_CURRENT_USER, AsWide(path));
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
        Fail("não foi possível remover a chave", keyPath, status);
    }
}

} // namespace Korvane::Pallox::Registration::Windows
