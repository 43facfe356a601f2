/*
 * Gives the dialogs their window, drawing, task dialog and file picker calls as lazily bound
 * objects, grouped under four NativeLibrary objects. Each library has its own lock and module
 * handle, so a failure to load one is not recorded against the other three. The first successful
 * call of an entry stores the address of its export, and later calls go straight to it. The
 * signature comes from decltype and the export from the string, and nothing compares them, so a
 * new entry must name the same function in both places.
 */
#pragma once

#include "platform/win32/BoundFunction.h"
#include "platform/win32/NativeLibrary.h"

#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>

namespace Korvane::Pallox::Platform::Win32 {

// The user32, gdi32, comctl32 and comdlg32 functions the prompts call. Each is looked up in its library
// at its first call, so the program starts and its command line runs on a system that lacks one of
// them; only the call that needs it fails, with NativeLoadException. Each has the SDK prototype of the
// same name and converts nothing. None records the last Win32 error for the caller: a caller that needs it
// reads GetLastError itself, right after the call.
class NativeMethods {
public:
    static inline constinit NativeLibrary User32{L"user32.dll"};
    static inline constinit NativeLibrary Gdi32{L"gdi32.dll"};
    // Under the application manifest this is Common Controls 6, the version with TaskDialogIndirect;
    // callers check for that export before they bind it.
    static inline constinit NativeLibrary ComCtl32{L"comctl32.dll"};
    static inline constinit NativeLibrary ComDlg32{L"comdlg32.dll"};

    static inline constinit BoundFunction<decltype(&::MessageBoxW)> MessageBoxW{User32, "MessageBoxW"};
    static inline constinit BoundFunction<decltype(&::CreateIconFromResourceEx)> CreateIconFromResourceEx{
        User32, "CreateIconFromResourceEx"};
    // Zero can be a stored value as well as a failure. A caller that must tell them apart clears
    // the last error first, and the binding keeps that zero even when this call is the one that
    // loads the library.
    static inline constinit BoundFunction<decltype(&::GetWindowLongPtrW)> GetWindowLongPtrW{User32,
                                                                                            "GetWindowLongPtrW"};
    static inline constinit BoundFunction<decltype(&::SetWindowLongPtrW)> SetWindowLongPtrW{User32,
                                                                                            "SetWindowLongPtrW"};
    static inline constinit BoundFunction<decltype(&::SendMessageW)> SendMessageW{User32, "SendMessageW"};
    static inline constinit BoundFunction<decltype(&::GetWindow)> GetWindow{User32, "GetWindow"};
    static inline constinit BoundFunction<decltype(&::MonitorFromWindow)> MonitorFromWindow{User32,
                                                                                            "MonitorFromWindow"};
    // User32 exports this and the two DPI functions after it only from Windows 10 on, so on older
    // systems these are entries that throw.
    static inline constinit BoundFunction<decltype(&::GetDpiForWindow)> GetDpiForWindow{User32, "GetDpiForWindow"};
    static inline constinit BoundFunction<decltype(&::GetDpiForSystem)> GetDpiForSystem{User32, "GetDpiForSystem"};
    static inline constinit BoundFunction<decltype(&::GetSystemMetricsForDpi)> GetSystemMetricsForDpi{
        User32, "GetSystemMetricsForDpi"};
    // Runs its own message loop until the dialog procedure calls EndDialog, and passes back the
    // value given there.
    static inline constinit BoundFunction<decltype(&::DialogBoxIndirectParamW)> DialogBoxIndirectParamW{
        User32, "DialogBoxIndirectParamW"};
    // Returns once the dialog exists, so the calling thread must run the message loop, pass
    // messages through IsDialogMessageW for keyboard navigation and end the dialog with
    // DestroyWindow, not EndDialog.
    static inline constinit BoundFunction<decltype(&::CreateDialogIndirectParamW)> CreateDialogIndirectParamW{
        User32, "CreateDialogIndirectParamW"};
    // Has three outcomes: positive for a message, 0 for WM_QUIT and -1 for an error, so a loop
    // that tests only for nonzero would run on after a failure.
    static inline constinit BoundFunction<decltype(&::GetMessageW)> GetMessageW{User32, "GetMessageW"};
    static inline constinit BoundFunction<decltype(&::DispatchMessageW)> DispatchMessageW{User32, "DispatchMessageW"};
    static inline constinit BoundFunction<decltype(&::PostQuitMessage)> PostQuitMessage{User32, "PostQuitMessage"};
    static inline constinit BoundFunction<decltype(&::GetDlgItem)> GetDlgItem{User32, "GetDlgItem"};
    static inline constinit BoundFunction<decltype(&::GetDlgCtrlID)> GetDlgCtrlID{User32, "GetDlgCtrlID"};
    // Counts without the terminating null, so a buffer for GetWindowTextW needs one more: 12
    // characters take 13.
    static inline constinit BoundFunction<decltype(&::GetWindowTextLengthW)> GetWindowTextLengthW{
        User32, "GetWindowTextLengthW"};
    static inline constinit BoundFunction<decltype(&::GetWindowTextW)> GetWindowTextW{User32, "GetWindowTextW"};
    static inline constinit BoundFunction<decltype(&::SetFocus)> SetFocus{User32, "SetFocus"};
    // Returns the item's previous state rather than success; -1 means there is no such item.
    static inline constinit BoundFunction<decltype(&::EnableMenuItem)> EnableMenuItem{User32, "EnableMenuItem"};
    static inline constinit BoundFunction<decltype(&::FillRect)> FillRect{User32, "FillRect"};
    static inline constinit BoundFunction<decltype(&::PostMessageW)> PostMessageW{User32, "PostMessageW"};
    static inline constinit BoundFunction<decltype(&::SetWindowPos)> SetWindowPos{User32, "SetWindowPos"};
    static inline constinit BoundFunction<decltype(&::EnumThreadWindows)> EnumThreadWindows{User32,
                                                                                            "EnumThreadWindows"};
    // Releases icons made by CreateIconFromResourceEx, unless they were created as shared.
    static inline constinit BoundFunction<decltype(&::DestroyIcon)> DestroyIcon{User32, "DestroyIcon"};
    static inline constinit BoundFunction<decltype(&::SetForegroundWindow)> SetForegroundWindow{User32,
                                                                                                "SetForegroundWindow"};
    static inline constinit BoundFunction<decltype(&::FlashWindowEx)> FlashWindowEx{User32, "FlashWindowEx"};
    static inline constinit BoundFunction<decltype(&::IsWindow)> IsWindow{User32, "IsWindow"};
    static inline constinit BoundFunction<decltype(&::GetWindowRect)> GetWindowRect{User32, "GetWindowRect"};
    static inline constinit BoundFunction<decltype(&::GetMonitorInfoW)> GetMonitorInfoW{User32, "GetMonitorInfoW"};
    static inline constinit BoundFunction<decltype(&::ShowWindow)> ShowWindow{User32, "ShowWindow"};
    static inline constinit BoundFunction<decltype(&::EndDialog)> EndDialog{User32, "EndDialog"};
    static inline constinit BoundFunction<decltype(&::DestroyWindow)> DestroyWindow{User32, "DestroyWindow"};
    // When this returns TRUE the message has been handled and must not go on to TranslateMessage
    // and DispatchMessageW.
    static inline constinit BoundFunction<decltype(&::IsDialogMessageW)> IsDialogMessageW{User32, "IsDialogMessageW"};
    static inline constinit BoundFunction<decltype(&::TranslateMessage)> TranslateMessage{User32, "TranslateMessage"};
    static inline constinit BoundFunction<decltype(&::SetWindowTextW)> SetWindowTextW{User32, "SetWindowTextW"};
    static inline constinit BoundFunction<decltype(&::GetSystemMenu)> GetSystemMenu{User32, "GetSystemMenu"};

    static inline constinit BoundFunction<decltype(&::CreateFontW)> CreateFontW{Gdi32, "CreateFontW"};
    static inline constinit BoundFunction<decltype(&::CreateSolidBrush)> CreateSolidBrush{Gdi32, "CreateSolidBrush"};
    // Stock objects belong to the system and need no DeleteObject.
    static inline constinit BoundFunction<decltype(&::GetStockObject)> GetStockObject{Gdi32, "GetStockObject"};
    static inline constinit BoundFunction<decltype(&::SetTextColor)> SetTextColor{Gdi32, "SetTextColor"};
    static inline constinit BoundFunction<decltype(&::SetBkColor)> SetBkColor{Gdi32, "SetBkColor"};
    // Releases what CreateFontW and CreateSolidBrush return; it must wait until no device context
    // has the object selected.
    static inline constinit BoundFunction<decltype(&::DeleteObject)> DeleteObject{Gdi32, "DeleteObject"};

    static inline constinit BoundFunction<decltype(&::TaskDialogIndirect)> TaskDialogIndirect{ComCtl32,
                                                                                              "TaskDialogIndirect"};

    // GetOpenFileNameW returns FALSE both on cancel and on failure; 0 from this function
    // afterwards means that the user closed or cancelled the dialog.
    static inline constinit BoundFunction<decltype(&::CommDlgExtendedError)> CommDlgExtendedError{
        ComDlg32, "CommDlgExtendedError"};
    static inline constinit BoundFunction<decltype(&::GetOpenFileNameW)> GetOpenFileNameW{ComDlg32, "GetOpenFileNameW"};
};

} // namespace Korvane::Pallox::Platform::Win32
