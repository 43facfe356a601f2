/*
 * Finds SetThreadDescription in the loaded kernel32 and calls it on the current thread, giving up
 * quietly when either is absent.
 */
#include "platform/windows/ThreadName.h"

#include <windows.h>

namespace Korvane::Pallox::Platform::Windows {

void NameCurrentThread(const wchar_t* name) noexcept {
    using SetThreadDescriptionFunction = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    // GetModuleHandleW adds no reference to the module, so there is nothing to free afterwards.
    const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    if (kernel32 == nullptr) {
        return;
    }
    const FARPROC address = GetProcAddress(kernel32, "SetThreadDescription");
    if (address != nullptr) {
        // The result is dropped, as a thread works the same without a name.
        reinterpret_cast<SetThreadDescriptionFunction>(reinterpret_cast<void (*)()>(address))(GetCurrentThread(), name);
    }
}

} // namespace Korvane::Pallox::Platform::Windows
