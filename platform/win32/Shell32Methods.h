#pragma once

#include "platform/win32/BoundFunction.h"
#include "platform/win32/NativeLibrary.h"

// clang-format off: the other platform headers need windows.h before them.
#include <windows.h>
// clang-format on

#include <shlobj.h>

namespace Korvane::Pallox::Platform::Win32 {

// The known-folder function of shell32, looked up at its first call so that the program starts without the library
// and loads it only when a command first needs it (see NativeMethods). It has the SDK prototype of the same name.
class Shell32Methods {
public:
    static inline constinit NativeLibrary Shell32{L"shell32.dll"};

    static inline constinit BoundFunction<decltype(&::SHGetKnownFolderPath)> SHGetKnownFolderPath{
        Shell32, "SHGetKnownFolderPath"};
};

} // namespace Korvane::Pallox::Platform::Win32
