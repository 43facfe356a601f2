#pragma once

// What the dialog tests do as a person would: wait for a window by its title, then answer it.
#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace Korvane::Pallox::Platform::Windows::Testing {

inline bool WaitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The visible top-level dialog with exactly this title, or null when none came up in time.
inline HWND WaitForDialog(const std::wstring& title) {
    HWND found = nullptr;
    WaitUntil([&] {
        found = FindWindowW(L"#32770", title.c_str());
        return found != nullptr && IsWindowVisible(found) != 0;
    });
    return found;
}

inline bool WaitUntilGone(HWND window) {
    return WaitUntil([&] { return IsWindow(window) == 0; });
}

inline HFONT FontOf(HWND control) {
    return reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
}

// Posts a heading-font renewal behind whatever was posted before and waits until it has been handled,
// so that every earlier posted message has been handled too.
inline bool FlushPostedMessages(HWND dialog) {
    const HWND heading = GetDlgItem(dialog, 201);
    const HFONT before = FontOf(heading);
    PostMessageW(dialog, WM_APP + 2, 0, 0);
    return WaitUntil([&] { return FontOf(heading) != before; });
}

inline void PressKey(HWND dialog, WPARAM key) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    const bool known = GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info) != 0;
    const HWND target = known && info.hwndFocus != nullptr ? info.hwndFocus : dialog;
    PostMessageW(target, WM_KEYDOWN, key, 1);
    PostMessageW(target, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001U));
}

} // namespace Korvane::Pallox::Platform::Windows::Testing
