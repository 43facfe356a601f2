#pragma once

#include <windows.h>

#include <stdexcept>

namespace Korvane::Pallox::Platform::Win32 {

// A library or one of its functions could not be found when a bound function was first called.
class NativeLoadException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How a library is loaded by file name and a function found in it by its ASCII name.
struct ModuleLoader {
    HMODULE (*Load)(const wchar_t* fileName);
    FARPROC (*Lookup)(HMODULE module, const char* name);
};

HMODULE LoadLibraryByName(const wchar_t* fileName);
FARPROC FindExport(HMODULE module, const char* name);

// LoadLibraryExW from the system folder and GetProcAddress; tests hand their own loader to a library of their own.
inline constexpr ModuleLoader SystemModules{&LoadLibraryByName, &FindExport};

// One library shared by all of its bound functions. It is loaded at the first lookup that needs it and
// stays loaded for the life of the process.
class NativeLibrary {
public:
    constexpr explicit NativeLibrary(const wchar_t* fileName, const ModuleLoader& loader = SystemModules) noexcept
        : fileName_(fileName), loader_(&loader) {}
    NativeLibrary(const NativeLibrary&) = delete;
    NativeLibrary& operator=(const NativeLibrary&) = delete;

    // The address of the named function, loading the library first when it is not loaded yet. The thread's
    // last Win32 error is left as it was, so that the first call of a function reports its own error.
    // Throws NativeLoadException; a failure is not remembered, so the next lookup tries again.
    [[nodiscard]] FARPROC Resolve(const char* name);

private:
    const wchar_t* fileName_;
    const ModuleLoader* loader_;
    // A slim reader/writer lock needs no constructor, so every library is ready before any code runs.
    SRWLOCK lock_ = SRWLOCK_INIT;
    HMODULE module_ = nullptr;
};

} // namespace Korvane::Pallox::Platform::Win32
