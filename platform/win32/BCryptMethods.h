#pragma once

#include "platform/win32/BoundFunction.h"
#include "platform/win32/NativeLibrary.h"

// clang-format off: the other platform headers need windows.h before them.
#include <windows.h>
// clang-format on

#include <bcrypt.h>

namespace Korvane::Pallox::Platform::Win32 {

// The CNG primitive functions of bcrypt, looked up at their first call so that the program starts without the library
// and loads it only when a command first needs it (see NativeMethods). Each has the SDK prototype of the same name.
class BCryptMethods {
public:
    static inline constinit NativeLibrary BCrypt{L"bcrypt.dll"};

    static inline constinit BoundFunction<decltype(&::BCryptCloseAlgorithmProvider)> BCryptCloseAlgorithmProvider{
        BCrypt, "BCryptCloseAlgorithmProvider"};
    static inline constinit BoundFunction<decltype(&::BCryptDecrypt)> BCryptDecrypt{BCrypt, "BCryptDecrypt"};
    static inline constinit BoundFunction<decltype(&::BCryptDestroyHash)> BCryptDestroyHash{BCrypt,
                                                                                            "BCryptDestroyHash"};
    static inline constinit BoundFunction<decltype(&::BCryptDestroyKey)> BCryptDestroyKey{BCrypt, "BCryptDestroyKey"};
    static inline constinit BoundFunction<decltype(&::BCryptGenerateSymmetricKey)> BCryptGenerateSymmetricKey{
        BCrypt, "BCryptGenerateSymmetricKey"};
    static inline constinit BoundFunction<decltype(&::BCryptGetProperty)> BCryptGetProperty{BCrypt,
                                                                                            "BCryptGetProperty"};
    static inline constinit BoundFunction<decltype(&::BCryptHash)> BCryptHash{BCrypt, "BCryptHash"};
    static inline constinit BoundFunction<decltype(&::BCryptOpenAlgorithmProvider)> BCryptOpenAlgorithmProvider{
        BCrypt, "BCryptOpenAlgorithmProvider"};
    static inline constinit BoundFunction<decltype(&::BCryptSetProperty)> BCryptSetProperty{BCrypt,
                                                                                            "BCryptSetProperty"};
    static inline constinit BoundFunction<decltype(&::BCryptVerifySignature)> BCryptVerifySignature{
        BCrypt, "BCryptVerifySignature"};
};

} // namespace Korvane::Pallox::Platform::Win32
