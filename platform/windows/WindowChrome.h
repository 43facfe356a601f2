#pragma once

#include "core/base/Text.h"

#include <windows.h>

namespace Korvane::Pallox::Platform::Windows {

// What every prompt window gets: its own taskbar button, the brand icon, a place centred over the browser
// window inside that monitor's work area, and a request for the foreground. The browser window is only a
// reference for placement, never an owner. Call on the thread that owns the window.
class WindowChrome {
public:
    // Once, when the window has been created. The window does not take over the icons (either may be
    // null): the caller destroys them after the window is gone. A null owner leaves the position alone.
    static void ApplyWindowChrome(HWND hwnd, HWND owner, HICON smallIcon, HICON bigIcon);
    // Asks for the foreground and flashes the window when it is refused; logs the window's state under its
    // kind name. Returns whether the foreground was granted.
    static bool BringToFront(HWND hwnd, Core::Base::TextView name);
    // Centres hwnd over owner, clamped to the owner's monitor work area, also when reaching that monitor
    // rescales the window for another DPI. Does nothing, silently, when the owner is null or gone or when the
    // window or monitor cannot be measured.
    static void CenterOnOwner(HWND hwnd, HWND owner);
    // One line on standard error with the window's owner, extended style and foreground outcome.
    static void LogWindowState(HWND hwnd, Core::Base::TextView name, bool granted);
};

} // namespace Korvane::Pallox::Platform::Windows
