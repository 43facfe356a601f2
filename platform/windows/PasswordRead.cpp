// Taking the password out of the dialog's edit without leaving a copy behind.
#include "platform/win32/NativeMethods.h"
#include "platform/win32/ScopeGuard.h"
#include "platform/windows/HelperDialogHost.h"

#include <algorithm>
#include <vector>

namespace Korvane::Pallox::Platform::Windows {
namespace {

constexpr int PasswordEditId = 205;

// Written through volatile, so the compiler cannot drop the stores as dead.
void Wipe(std::span<wchar_t> buffer) noexcept {
    volatile wchar_t* data = buffer.data();
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        data[i] = 0;
    }
}

} // namespace

Core::Base::SecretText HelperDialogHost::CopyOutAndWipe(HWND edit, std::span<wchar_t> buffer) {
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    const Win32::ScopeGuard cleanUp([&]() noexcept {
        Wipe(buffer);
        try {
            Win32::NativeMethods::SetWindowTextW(edit, L"");
        } catch (...) {
            // Without user32 there is no edit holding the text either.
            return;
        }
    });
    const int capacity = static_cast<int>(std::min<std::size_t>(buffer.size(), INT_MAX));
    const int copied = std::max(0, Win32::NativeMethods::GetWindowTextW(edit, buffer.data(), capacity));
    return Core::Base::SecretText(
        std::span<const char16_t>(reinterpret_cast<const char16_t*>(buffer.data()), static_cast<std::size_t>(copied)));
}

Core::Base::SecretText HelperDialogHost::ReadPassword(HWND dialog) {
    const HWND edit = Win32::NativeMethods::GetDlgItem(dialog, PasswordEditId);
    const int length = std::max(0, Win32::NativeMethods::GetWindowTextLengthW(edit));
    std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1);
    return CopyOutAndWipe(edit, buffer);
}

} // namespace Korvane::Pallox::Platform::Windows
