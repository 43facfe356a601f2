#pragma once

#include "platform/win32/BoundFunction.h"
#include "platform/win32/NativeLibrary.h"

// clang-format off: the other platform headers need windows.h before them.
#include <windows.h>
// clang-format on

#include <winhttp.h>

namespace Korvane::Pallox::Remote {

// The WinHTTP functions of the transport, looked up at their first call so that a program that never
// makes a request does not load the library. Each has the SDK prototype of the same name.
class WinHttpMethods {
public:
    static inline constinit Platform::Win32::NativeLibrary WinHttp{L"winhttp.dll"};

    static inline constinit Platform::Win32::BoundFunction<decltype(&::WinHttpAddRequestHeaders)>
        WinHttpAddRequestHeaders{WinHttp, "WinHttpAddRequestHeaders"};
    static inline constinit Platform::Win32::BoundFunction<decltype(&::WinHttpCloseHandle)> WinHttpCloseHandle{
        WinHttp, "WinHttpCloseHandle"};
    static inline constinit Platform::Win32::BoundFunction<decltype(&::WinHttpConnect)> WinHttpConnect{
        WinHttp, "WinHttpConnect"};
    static inline constinit Platform::Win32::BoundFunction<decltype(&::WinHttpOpen)> WinHttpOpen{WinHttp,
                                                                                                 "WinHttpOpen"};
    static inline constinit Platform::Win32::BoundFunction<decltype(&::WinHttpOpenRequest)> WinHttpOpenRequest{
        WinHttp, "WinHttpOpenRequest"};
    static inline constinit Platform::Win32::BoundFunction<decltype(&::WinHttpQueryDataAvailable)>
        WinHttpQueryDataAvailable{WinHttp, "WinHttpQueryDataAvailable"};
    static inline constinit Platform::Win32::BoundFunction<decltype(&::WinHttpQueryHeaders)> WinHttpQueryHeaders{
        WinHttp, "WinHttpQueryHeaders"};
    static inline constinit Platform::Win32::BoundFunction<decltype(&::WinHttpQueryOption)> WinHttpQueryOption{
        WinHttp, "WinHttpQueryOption"};
    static inline constinit Platform::Win32::BoundFunction<decltype(&::WinHttpReadData)> WinHttpReadData{
        WinHttp, "WinHttpReadData"};
    static inline constinit Platform::Win32::BoundFunction<decltype(&::WinHttpReceiveResponse)> WinHttpReceiveResponse{
        WinHttp, "WinHttpReceiveResponse"};
    static inline constinit Platform::Win32::BoundFunction<decltype(&::WinHttpSendRequest)> WinHttpSendRequest{
        WinHttp, "WinHttpSendRequest"};
    static inline constinit Platform::Win32::BoundFunction<decltype(&::WinHttpSetOption)> WinHttpSetOption{
        WinHttp, "WinHttpSetOption"};
    static inline constinit Platform::Win32::BoundFunction<decltype(&::WinHttpSetStatusCallback)>
        WinHttpSetStatusCallback{WinHttp, "WinHttpSetStatusCallback"};
    static inline constinit Platform::Win32::BoundFunction<decltype(&::WinHttpSetTimeouts)> WinHttpSetTimeouts{
        WinHttp, "WinHttpSetTimeouts"};
};

} // namespace Korvane::Pallox::Remote
