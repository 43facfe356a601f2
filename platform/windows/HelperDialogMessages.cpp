// How the password dialog and the signing window answer their window messages.
#include "platform/win32/NativeMethods.h"
#include "platform/windows/DialogMessages.h"
#include "platform/windows/HelperDialogHost.h"
#include "platform/windows/WindowChrome.h"
#include "platform/windows/WindowGeometry.h"

namespace Korvane::Pallox::Platform::Windows {
namespace {

// A COLORREF is laid out as 0x00BBGGRR, so this is blue 255, green 120, red 0; read as RGB it
// would look orange.
constexpr COLORREF AccentColor = 0x00FF7800;
constexpr COLORREF TextColor = 0x001B1B1B;
constexpr COLORREF WrongPasswordColor = 0x002C26A4;
constexpr COLORREF ExplanationColor = 0x00595959;
constexpr COLORREF BackgroundColor = 0x00FFFFFF;

// These ids must agree with the ones the dialog template gives its controls; the tests also use
// 201, 203 and 205 as plain numbers.
constexpr int AccentStripId = 200;
constexpr int HeadingId = 201;
constexpr int WrongPasswordLineId = 203;
constexpr int PasswordEditId = 205;
constexpr int ExplanationId = 206;

constexpr std::int32_t HeadingPixelsAt96Dpi = 16;
constexpr int SemiboldWeight = 600;

// A stock brush belongs to the system, so nobody has to delete it, and it can be returned for
// every message that asks for a background.
INT_PTR WhiteBrush() {
    return reinterpret_cast<INT_PTR>(Win32::NativeMethods::GetStockObject(WHITE_BRUSH));
}

} // namespace

COLORREF HelperDialogHost::TextColorFor(int id) noexcept {
    switch (id) {
    case WrongPasswordLineId:
        return WrongPasswordColor;
    case ExplanationId:
        return ExplanationColor;
    default:
        return TextColor;
    }
}

// For the WM_CTLCOLOR messages the result is the background brush itself; for the others a nonzero
// result means handled and 0 leaves the message to the default dialog handling. WM_INITDIALOG has
// its own rule, in which the result decides about the focus.
INT_PTR HelperDialogHost::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        // The quit message ends RunMessageLoop. A modal dialog is ended by EndDialog instead, and
        // a quit message from it would stay behind for the thread's next loop.
        if (!isModal_) {
            Win32::NativeMethods::PostQuitMessage(0);
        }
        return 0;
    case WM_CLOSE:
        return OnClose(hwnd);
    case WM_DRAWITEM:
        return OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_INITDIALOG:
        return OnInitDialog(hwnd);
    case WM_COMMAND:
        return OnCommand(hwnd, LOWORD(wParam));
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC: {
        const auto dc = reinterpret_cast<HDC>(wParam);
        // Colours the box behind the characters, which would otherwise stand out against the white
        // brush.
        Win32::NativeMethods::SetBkColor(dc, BackgroundColor);
        Win32::NativeMethods::SetTextColor(
            dc, TextColorFor(Win32::NativeMethods::GetDlgCtrlID(reinterpret_cast<HWND>(lParam))));
        return WhiteBrush();
    }
    case WM_CTLCOLORDLG:
        return WhiteBrush();
    case WM_DPICHANGED:
        // The system resizes the window itself; the heading font follows once that is done.
        Win32::NativeMethods::PostMessageW(hwnd, DialogMessages::RecreateHeadingFont, 0, 0);
        return 0;
    case DialogMessages::BringToFront:
        WindowChrome::BringToFront(hwnd, kind_);
        return 1;
    case DialogMessages::RecreateHeadingFont:
        ApplyHeadingFont(hwnd);
        return 1;
    case DialogMessages::CloseSigningWindow:
        closeRequested_ = true;
        // Sends WM_DESTROY before it returns, which in turn posts the quit message for the loop.
        Win32::NativeMethods::DestroyWindow(hwnd);
        return 1;
    default:
        return 0;
    }
}

INT_PTR HelperDialogHost::OnInitDialog(HWND hwnd) {
    // Stored first, since RunMessageLoop and RequestClose both work through it.
    hwnd_ = hwnd;
    icons_ = BrandIcons::Load(Win32::NativeMethods::GetDpiForWindow(hwnd));
    accentBrush_.reset(Win32::NativeMethods::CreateSolidBrush(AccentColor));
    WindowChrome::ApplyWindowChrome(hwnd, owner_, icons_->Small(), icons_->Large());
    ApplyHeadingFont(hwnd);
    // Asked for once the dialog is up, so the request concerns a visible window.
    Win32::NativeMethods::PostMessageW(hwnd, DialogMessages::BringToFront, 0, 0);
    if (isModal_) {
        const HWND edit = Win32::NativeMethods::GetDlgItem(hwnd, PasswordEditId);
        if (edit == nullptr) {
            // TRUE lets the system choose the focus; FALSE, below, keeps the focus just given to
            // the password edit.
            return TRUE;
        }
        Win32::NativeMethods::SetFocus(edit);
        return FALSE;
    }
    // The user cannot close the signing window; it closes when signing is over.
    Win32::NativeMethods::EnableMenuItem(Win32::NativeMethods::GetSystemMenu(hwnd, FALSE), SC_CLOSE,
                                         MF_BYCOMMAND | MF_GRAYED);
    return TRUE;
}

INT_PTR HelperDialogHost::OnCommand(HWND hwnd, WORD id) {
    if (!isModal_) {
        // Neither Enter nor Escape does anything in the signing window.
        return 1;
    }
    switch (id) {
    case IDOK:
        // Read before EndDialog, while the edit still exists. ShowPassword relies on password_
        // being set whenever the result is IDOK.
        password_ = ReadPassword(hwnd);
        Win32::NativeMethods::EndDialog(hwnd, IDOK);
        return 1;
    case IDCANCEL:
        Win32::NativeMethods::EndDialog(hwnd, IDCANCEL);
        return 1;
    default:
        return 0;
    }
}

// For the password dialog a close counts as cancel. The signing window ignores it unless its
// closing was requested, and the result 1 keeps the default handling from acting on the ignored
// message.
INT_PTR HelperDialogHost::OnClose(HWND hwnd) const {
    if (isModal_) {
        Win32::NativeMethods::EndDialog(hwnd, IDCANCEL);
    } else if (closeRequested_) {
        Win32::NativeMethods::DestroyWindow(hwnd);
    }
    return 1;
}

INT_PTR HelperDialogHost::OnDrawItem(const DRAWITEMSTRUCT& item) const {
    // Without the brush the strip is reported as not drawn, as is a control with another id.
    if (item.CtlID != AccentStripId || !accentBrush_) {
        return 0;
    }
    Win32::NativeMethods::FillRect(item.hDC, &item.rcItem, static_cast<HBRUSH>(accentBrush_.get()));
    return 1;
}

// Runs at initialisation and again after a DPI change, each time with the window's current DPI: 16
// pixels at 96 DPI become 32 at 192.
void HelperDialogHost::ApplyHeadingFont(HWND hwnd) {
    const std::int32_t height =
        -WindowGeometry::ScaleForDpi(HeadingPixelsAt96Dpi, Win32::NativeMethods::GetDpiForWindow(hwnd));
    const HFONT font = Win32::NativeMethods::CreateFontW(height, 0, 0, 0, SemiboldWeight, FALSE, FALSE, FALSE,
                                                         DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                                         CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Segoe UI");
    // If no font can be made, the heading keeps the one it has, and headingFont_ still owns it.
    if (font == nullptr) {
        return;
    }
    // WM_SETFONT does not hand over ownership, so the font must live as long as the control uses
    // it; TRUE redraws the heading at once.
    Win32::NativeMethods::SendMessageW(Win32::NativeMethods::GetDlgItem(hwnd, HeadingId), WM_SETFONT,
                                       reinterpret_cast<WPARAM>(font), TRUE);
    // The font the heading had until now goes only once the new one is in place.
    headingFont_.reset(font);
}

} // namespace Korvane::Pallox::Platform::Windows
