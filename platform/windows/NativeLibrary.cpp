#include "platform/windows/NativeLibrary.h"

#include "core/protocol/Text.h"

#include <string>

namespace Korvane::Pallox::Platform::Windows {
namespace {

// Puts the thread's last Win32 error back when the lookup is over, whatever the lookup did to it.
class LastErrorGuard {
public:
    LastErrorGuard() noexcept : saved_(GetLastError()) {}
    LastErrorGuard(const LastErrorGuard&) = delete;
    LastErrorGuard& operator=(const LastErrorGuard&) = delete;
    ~LastErrorGuard() { SetLastError(saved_); }

private:
    DWORD saved_;
};

class ExclusiveLock {
public:
    explicit ExclusiveLock(SRWLOCK& lock) noexcept : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;
    ~ExclusiveLock() { ReleaseSRWLockExclusive(&lock_); }

private:
    SRWLOCK& lock_;
};

std::string Utf8Name(const wchar_t* fileName) {
    const std::wstring_view wide(fileName);
    return Core::Protocol::Utf8FromUtf16(Core::Protocol::Text(wide.begin(), wide.end()));
}

} // namespace

HMODULE LoadLibraryByName(const wchar_t* fileName) {
    return LoadLibraryW(fileName);
}

FARPROC FindExport(HMODULE module, const char* name) {
    return GetProcAddress(module, name);
}

FARPROC NativeLibrary::Resolve(const char* name) {
    const LastErrorGuard guard;
    const ExclusiveLock lock(lock_);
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

} // namespace Korvane::Pallox::Platform::Windows
