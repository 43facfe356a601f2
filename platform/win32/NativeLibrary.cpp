#include "platform/win32/NativeLibrary.h"

#include "core/base/Text.h"
#include "platform/win32/ScopeGuard.h"

#include <string>

namespace Korvane::Pallox::Platform::Win32 {
namespace {

std::string Utf8Name(const wchar_t* fileName) {
    const std::wstring_view wide(fileName);
    return Core::Base::Utf8FromUtf16(Core::Base::Text(wide.begin(), wide.end()));
}

} // namespace

HMODULE LoadLibraryByName(const wchar_t* fileName) {
    // From the system folder alone: a library of the same name beside the executable or in the current
    // folder is never loaded in its place.
    return LoadLibraryExW(fileName, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

FARPROC FindExport(HMODULE module, const char* name) {
    return GetProcAddress(module, name);
}

FARPROC NativeLibrary::Resolve(const char* name) {
    // The thread's last Win32 error is put back when the lookup is over, whatever the lookup did to it.
    const DWORD savedError = GetLastError();
    const ScopeGuard restoreError([savedError] { SetLastError(savedError); });
    AcquireSRWLockExclusive(&lock_);
    const ScopeGuard unlock([this] { ReleaseSRWLockExclusive(&lock_); });
    if (module_ == nullptr) {
        module_ = loader_->Load(fileName_);
        if (module_ == nullptr) {
            throw NativeLoadException("Unable to load DLL '" + Utf8Name(fileName_) + "' (error " +
                                      std::to_string(GetLastError()) + ").");
        }
    }
    const FARPROC address = loader_->Lookup(module_, name);
    if (address == nullptr) {
        throw NativeLoadException("Unable to find an entry point named '" + std::string(name) + "' in DLL '" +
                                  Utf8Name(fileName_) + "'.");
    }
    return address;
}

} // namespace Korvane::Pallox::Platform::Win32
