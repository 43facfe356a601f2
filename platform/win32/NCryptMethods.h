#pragma once

#include "platform/win32/BoundFunction.h"
#include "platform/win32/NativeLibrary.h"

// clang-format off: the other platform headers need windows.h before them.
#include <windows.h>
// clang-format on

#include <ncrypt.h>

namespace Korvane::Pallox::Platform::Win32 {

// The CNG key storage functions of ncrypt, looked up at their first call so that the program starts without the library
// and loads it only when a command first needs it (see NativeMethods). Each has the SDK prototype of the same name.
class NCryptMethods {
public:
    static inline constinit NativeLibrary NCrypt{L"ncrypt.dll"};

    static inline constinit BoundFunction<decltype(&::NCryptFreeObject)> NCryptFreeObject{NCrypt, "NCryptFreeObject"};
    static inline constinit BoundFunction<decltype(&::NCryptSetProperty)> NCryptSetProperty{NCrypt,
                                                                                            "NCryptSetProperty"};
    static inline constinit BoundFunction<decltype(&::NCryptSignHash)> NCryptSignHash{NCrypt, "NCryptSignHash"};
    static inline constinit BoundFunction<decltype(&::NCryptVerifySignature)> NCryptVerifySignature{
        NCrypt, "NCryptVerifySignature"};
};

} // namespace Korvane::Pallox::Platform::Win32
