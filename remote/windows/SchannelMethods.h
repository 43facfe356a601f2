#pragma once

#include "platform/win32/BoundFunction.h"
#include "platform/win32/NativeLibrary.h"

// clang-format off: the other platform headers need windows.h before them.
#include <windows.h>
// clang-format on

#define SECURITY_WIN32
#include <schannel.h>
#include <security.h>
#include <sspi.h>

namespace Korvane::Pallox::Remote {

// The security-support functions of the transport's own TLS handshake, looked up at their first call so
// that a program that never makes one does not load the library. Each has the SDK prototype of the same name.
class SchannelMethods {
public:
    static inline constinit Platform::Win32::NativeLibrary Secur32{L"secur32.dll"};

    static inline constinit Platform::Win32::BoundFunction<decltype(&::AcquireCredentialsHandleW)>
        AcquireCredentialsHandleW{Secur32, "AcquireCredentialsHandleW"};
    static inline constinit Platform::Win32::BoundFunction<decltype(&::FreeCredentialsHandle)> FreeCredentialsHandle{
        Secur32, "FreeCredentialsHandle"};
    static inline constinit Platform::Win32::BoundFunction<decltype(&::InitializeSecurityContextW)>
        InitializeSecurityContextW{Secur32, "InitializeSecurityContextW"};
    static inline constinit Platform::Win32::BoundFunction<decltype(&::DeleteSecurityContext)> DeleteSecurityContext{
        Secur32, "DeleteSecurityContext"};
    static inline constinit Platform::Win32::BoundFunction<decltype(&::QueryContextAttributesW)>
        QueryContextAttributesW{Secur32, "QueryContextAttributesW"};
    static inline constinit Platform::Win32::BoundFunction<decltype(&::ApplyControlToken)> ApplyControlToken{
        Secur32, "ApplyControlToken"};
    static inline constinit Platform::Win32::BoundFunction<decltype(&::FreeContextBuffer)> FreeContextBuffer{
        Secur32, "FreeContextBuffer"};
};

} // namespace Korvane::Pallox::Remote
