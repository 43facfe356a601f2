#pragma once

#include "platform/win32/BoundFunction.h"
#include "platform/win32/NativeLibrary.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace Korvane::Pallox::Remote {

// The Windows Sockets functions of the transport's own TLS handshake, looked up at their first call so that
// a program that never makes one does not load the library. Each has the SDK prototype of the same name.
class WinsockMethods {
public:
    static inline constinit Platform::Win32::NativeLibrary Ws2_32{L"ws2_32.dll"};

    static inline constinit Platform::Win32::BoundFunction<decltype(&::WSAStartup)> WSAStartup{Ws2_32, "WSAStartup"};
    static inline constinit Platform::Win32::BoundFunction<decltype(&::WSACleanup)> WSACleanup{Ws2_32, "WSACleanup"};
    static inline constinit Platform::Win32::BoundFunction<decltype(&::WSAGetLastError)> WSAGetLastError{
        Ws2_32, "WSAGetLastError"};
    static inline constinit Platform::Win32::BoundFunction<decltype(&::GetAddrInfoW)> GetAddrInfoW{Ws2_32,
                                                                                                   "GetAddrInfoW"};
    static inline constinit Platform::Win32::BoundFunction<decltype(&::FreeAddrInfoW)> FreeAddrInfoW{Ws2_32,
                                                                                                     "FreeAddrInfoW"};
    static inline constinit Platform::Win32::BoundFunction<decltype(&::socket)> socket{Ws2_32, "socket"};
    static inline constinit Platform::Win32::BoundFunction<decltype(&::closesocket)> closesocket{Ws2_32, "closesocket"};
    static inline constinit Platform::Win32::BoundFunction<decltype(&::connect)> connect{Ws2_32, "connect"};
    static inline constinit Platform::Win32::BoundFunction<decltype(&::send)> send{Ws2_32, "send"};
    static inline constinit Platform::Win32::BoundFunction<decltype(&::recv)> recv{Ws2_32, "recv"};
    static inline constinit Platform::Win32::BoundFunction<decltype(&::WSAEventSelect)> WSAEventSelect{
        Ws2_32, "WSAEventSelect"};
    static inline constinit Platform::Win32::BoundFunction<decltype(&::WSAEnumNetworkEvents)> WSAEnumNetworkEvents{
        Ws2_32, "WSAEnumNetworkEvents"};
};

} // namespace Korvane::Pallox::Remote
