#pragma once

#include "platform/windows/BoundFunction.h"
#include "platform/windows/NativeLibrary.h"

// clang-format off: the other platform headers need windows.h before them.
#include <windows.h>
// clang-format on

#define SECURITY_WIN32
#include <schannel.h>
#include <security.h>
#include <sspi.h>

namespace Korvane::Pallox::Platform::Windows::Http {

// The security-support functions of the transport's own TLS handshake, looked up at their first call so
// that a program that never makes one does not load the library. Each has the SDK prototype of the same name.
class SchannelMethods {
public:
    static inline constinit NativeLibrary Secur32{L"secur32.dll"};

    static inline constinit BoundFunction<decltype(&::AcquireCredentialsHandleW)> AcquireCredentialsHandleW{
        Secur32, "AcquireCredentialsHandleW"};
    static inline constinit BoundFunction<decltype(&::FreeCredentialsHandle)> FreeCredentialsHandle{
        Secur32, "FreeCredentialsHandle"};
    static inline constinit BoundFunction<decltype(&::InitializeSecurityContextW)> InitializeSecurityContextW{
        Secur32, "InitializeSecurityContextW"};
    static inline constinit BoundFunction<decltype(&::DeleteSecurityContext)> DeleteSecurityContext{
        Secur32, "DeleteSecurityContext"};
    static inline constinit BoundFunction<decltype(&::QueryContextAttributesW)> QueryContextAttributesW{
        Secur32, "QueryContextAttributesW"};
    static inline constinit BoundFunction<decltype(&::ApplyControlToken)> ApplyControlToken{Secur32,
                                                                                            "ApplyControlToken"};
    static inline constinit BoundFunction<decltype(&::FreeContextBuffer)> FreeContextBuffer{Secur32,
                                                                                            "FreeContextBuffer"};
};

} // namespace Korvane::Pallox::Platform::Windows::Http
