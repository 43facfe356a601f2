#pragma once

#include "platform/win32/BoundFunction.h"
#include "platform/win32/NativeLibrary.h"

// clang-format off: the other platform headers need windows.h before them.
#include <windows.h>
// clang-format on

#include <wincrypt.h>

namespace Korvane::Pallox::Platform::Win32 {

// The CryptoAPI and registry functions of advapi32, looked up at their first call so that the program starts without
// the library and loads it only when a command first needs it (see NativeMethods). Each has the SDK prototype of the
// same name.
class Advapi32Methods {
public:
    static inline constinit NativeLibrary Advapi32{L"advapi32.dll"};

    static inline constinit BoundFunction<decltype(&::CryptAcquireContextA)> CryptAcquireContextA{
        Advapi32, "CryptAcquireContextA"};
    static inline constinit BoundFunction<decltype(&::CryptContextAddRef)> CryptContextAddRef{Advapi32,
                                                                                              "CryptContextAddRef"};
    static inline constinit BoundFunction<decltype(&::CryptCreateHash)> CryptCreateHash{Advapi32, "CryptCreateHash"};
    static inline constinit BoundFunction<decltype(&::CryptDestroyHash)> CryptDestroyHash{Advapi32, "CryptDestroyHash"};
    static inline constinit BoundFunction<decltype(&::CryptDestroyKey)> CryptDestroyKey{Advapi32, "CryptDestroyKey"};
    static inline constinit BoundFunction<decltype(&::CryptGetProvParam)> CryptGetProvParam{Advapi32,
                                                                                            "CryptGetProvParam"};
    static inline constinit BoundFunction<decltype(&::CryptReleaseContext)> CryptReleaseContext{Advapi32,
                                                                                                "CryptReleaseContext"};
    static inline constinit BoundFunction<decltype(&::CryptSetHashParam)> CryptSetHashParam{Advapi32,
                                                                                            "CryptSetHashParam"};
    static inline constinit BoundFunction<decltype(&::CryptSetProvParam)> CryptSetProvParam{Advapi32,
                                                                                            "CryptSetProvParam"};
    static inline constinit BoundFunction<decltype(&::CryptSignHashW)> CryptSignHashW{Advapi32, "CryptSignHashW"};
    static inline constinit BoundFunction<decltype(&::RegCloseKey)> RegCloseKey{Advapi32, "RegCloseKey"};
    static inline constinit BoundFunction<decltype(&::RegCreateKeyExW)> RegCreateKeyExW{Advapi32, "RegCreateKeyExW"};
    static inline constinit BoundFunction<decltype(&::RegDeleteKeyW)> RegDeleteKeyW{Advapi32, "RegDeleteKeyW"};
    static inline constinit BoundFunction<decltype(&::RegSetValueExW)> RegSetValueExW{Advapi32, "RegSetValueExW"};
};

} // namespace Korvane::Pallox::Platform::Win32
