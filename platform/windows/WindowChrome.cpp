/*
 * Sets the styles, icons and place of a window that already exists and, in a separate call, asks
 * for the foreground. ApplyWindowChrome ends in CenterOnOwner, which collects the owner's and the
 * monitor's rectangles and leaves the arithmetic to WindowGeometry, reaching the window through
 * PromptWindowPlacement. BringToFront ends in LogWindowState, whatever the outcome. Nothing is
 * remembered between calls.
 */
#include "platform/windows/WindowChrome.h"

#include "platform/win32/NativeMethods.h"
#include "platform/windows/WindowGeometry.h"
#include "platform/windows/WindowStateLine.h"

#include <cstdio>

namespace Korvane::Pallox::Platform::Windows {
namespace {

ScreenRect ToScreenRect(const RECT& rect) {
    return ScreenRect{rect.left, rect.top, rect.right, rect.bottom};
}

// A prompt window moved on its own thread, so that a DPI change of the move is handled (and the window
// rescaled) before the move returns.
class PromptWindowPlacement final : public IPlacedWindow {
public:
    explicit PromptWindowPlacement(HWND hwnd) noexcept : hwnd_(hwnd) {}

    [[nodiscard]] std::optional<ScreenSize> Size() const override {
        RECT rect{};
        if (Win32::NativeMethods::GetWindowRect(hwnd_, &rect) == 0) {
            return std::nullopt;
        }
        return ScreenSize{rect.right - rect.left, rect.bottom - rect.top};
    }
    void MoveTo(ScreenPoint topLeft) override {
        // The flags leave size, stacking order and activation alone; with SWP_NOZORDER the null
        // insert-after handle is ignored.
        Win32::NativeMethods::SetWindowPos(hwnd_, nullptr, topLeft.X, topLeft.Y, 0, 0,
                                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

private:
    HWND hwnd_;
};

} // namespace

void WindowChrome::ApplyWindowChrome(HWND hwnd, HWND owner, HICON smallIcon, HICON bigIcon) {
    // Reads the styles first and changes single bits, so the others the window was created with
    // survive. A tool window gets no taskbar button, which is why that bit goes when
    // WS_EX_APPWINDOW is set.
    LONG_PTR exStyle = Win32::NativeMethods::GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    exStyle |= WS_EX_APPWINDOW;
    exStyle &= ~static_cast<LONG_PTR>(WS_EX_TOPMOST | WS_EX_TOOLWINDOW);
    Win32::NativeMethods::SetWindowLongPtrW(hwnd, GWL_EXSTYLE, exStyle);
    // Style changes of the frame take effect only with SWP_FRAMECHANGED.
    Win32::NativeMethods::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // WM_SETICON with a null icon would remove the present one, so a missing icon is skipped.
    if (smallIcon != nullptr) {
        Win32::NativeMethods::SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
    }
    if (bigIcon != nullptr) {
        Win32::NativeMethods::SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon));
    }
    CenterOnOwner(hwnd, owner);
}

bool WindowChrome::BringToFront(HWND hwnd, Core::Base::TextView name) {
    const bool granted = Win32::NativeMethods::SetForegroundWindow(hwnd) != 0;
    if (!granted) {
        // Caption and taskbar button flash until the user brings the window forward.
        FLASHWINFO flash{};
        flash.cbSize = sizeof(flash);
        flash.hwnd = hwnd;
        flash.dwFlags = FLASHW_ALL | FLASHW_TIMERNOFG;
        Win32::NativeMethods::FlashWindowEx(&flash);
    }
    LogWindowState(hwnd, name, granted);
    return granted;
}

void WindowChrome::CenterOnOwner(HWND hwnd, HWND owner) {
    if (owner == nullptr || Win32::NativeMethods::IsWindow(owner) == 0) {
        return;
    }
    RECT ownerRect{};
    if (Win32::NativeMethods::GetWindowRect(owner, &ownerRect) == 0) {
        return;
    }
    // The nearest monitor is taken, so an owner lying outside every screen still yields one.
    HMONITOR monitor = Win32::NativeMethods::MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST);
    if (monitor == nullptr) {
        return;
    }
    MONITORINFO info{};
    // GetMonitorInfoW fails unless the structure's size is filled in beforehand.
    info.cbSize = sizeof(info);
    if (Win32::NativeMethods::GetMonitorInfoW(monitor, &info) == 0) {
        return;
    }
    PromptWindowPlacement window(hwnd);
    // rcWork leaves out the taskbar, so the window is not placed beneath it.
    WindowGeometry::CenterOver(window, ToScreenRect(ownerRect), ToScreenRect(info.rcWork));
}

void WindowChrome::LogWindowState(HWND hwnd, Core::Base::TextView name, bool granted) {
    // This is the window's real owner as the system knows it, not the browser window used for
    // centring.
    HWND owner = Win32::NativeMethods::GetWindow(hwnd, GW_OWNER);
    const auto exStyle = static_cast<std::uint32_t>(Win32::NativeMethods::GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
    const std::string line = WindowStateLine::Format(name, reinterpret_cast<std::uintptr_t>(owner), exStyle, granted);
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace Korvane::Pallox::Platform::Windows
