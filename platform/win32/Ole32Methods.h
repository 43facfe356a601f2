#pragma once

#include "platform/win32/BoundFunction.h"
#include "platform/win32/NativeLibrary.h"

// clang-format off: the other platform headers need windows.h before them.
#include <windows.h>
// clang-format on

#include <objbase.h>

namespace Korvane::Pallox::Platform::Win32 {

// The COM functions of ole32, looked up at their first call: the program starts without the library
// and loads it when a command first needs it. Each has the SDK prototype of the same name.
class Ole32Methods {
public:
    static inline constinit NativeLibrary Ole32{L"ole32.dll"};

    static inline constinit BoundFunction<decltype(&::CoIncrementMTAUsage)> CoIncrementMTAUsage{Ole32,
                                                                                                "CoIncrementMTAUsage"};
    static inline constinit BoundFunction<decltype(&::CoInitializeEx)> CoInitializeEx{Ole32, "CoInitializeEx"};
    static inline constinit BoundFunction<decltype(&::CoTaskMemFree)> CoTaskMemFree{Ole32, "CoTaskMemFree"};
    static inline constinit BoundFunction<decltype(&::CoUninitialize)> CoUninitialize{Ole32, "CoUninitialize"};
};

} // namespace Korvane::Pallox::Platform::Win32
