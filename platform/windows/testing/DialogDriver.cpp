/*
 * Finds windows by polling and enumeration, reads their texts and posts key presses to them. The
 * searches hand a small struct on the caller's stack to an enumeration callback through its
 * LPARAM. The callback stores a match there and returns FALSE to stop, which is why the
 * enumeration's own result is ignored.
 */
#include "platform/windows/testing/DialogDriver.h"

namespace Korvane::Pallox::Platform::Windows::Testing {
namespace {

struct WindowSearch {
    const std::wstring* Title;
    HWND Found;
};

struct ChildSearch {
    const std::wstring* ClassName;
    const std::wstring* Text;
    HWND Found;
};

BOOL CALLBACK CollectText(HWND hwnd, LPARAM lParam) {
    reinterpret_cast<std::vector<std::wstring>*>(lParam)->push_back(WindowText(hwnd));
    return TRUE;
}

BOOL CALLBACK MatchChild(HWND hwnd, LPARAM lParam) {
    auto& search = *reinterpret_cast<ChildSearch*>(lParam);
    std::wstring className(256, L'\0');
    // Cut to the length Windows reports, since the padding zeros would make the comparison fail.
    className.resize(static_cast<std::size_t>(GetClassNameW(hwnd, className.data(), 256)));
    if (className == *search.ClassName && WindowText(hwnd) == *search.Text) {
        search.Found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// Only this process's windows count: other test programs may show prompts with the same titles.
BOOL CALLBACK MatchOwnWindow(HWND hwnd, LPARAM lParam) {
    auto& search = *reinterpret_cast<WindowSearch*>(lParam);
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    if (process == GetCurrentProcessId() && IsWindowVisible(hwnd) != 0 && WindowText(hwnd) == *search.Title) {
        search.Found = hwnd;
        return FALSE;
    }
    return TRUE;
}

} // namespace

HWND WaitForWindow(const std::wstring& title) {
    const auto deadline = std::chrono::steady_clock::now() + PollBound;
    while (std::chrono::steady_clock::now() < deadline) {
        // A fresh search each round; windows that appear between rounds are picked up by the next
        // one.
        WindowSearch search{&title, nullptr};
        EnumWindows(&MatchOwnWindow, reinterpret_cast<LPARAM>(&search));
        if (search.Found != nullptr) {
            return search.Found;
        }
        std::this_thread::sleep_for(PollStep);
    }
    return nullptr;
}

std::wstring WindowText(HWND hwnd) {
    // One extra character for the terminator: "OK" needs a buffer of 3, and the resize below
    // brings the text back to 2.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::vector<std::wstring> ChildTexts(HWND hwnd) {
    std::vector<std::wstring> texts;
    EnumChildWindows(hwnd, &CollectText, reinterpret_cast<LPARAM>(&texts));
    return texts;
}

HWND FindChild(HWND parent, const std::wstring& className, const std::wstring& text) {
    ChildSearch search{&className, &text, nullptr};
    EnumChildWindows(parent, &MatchChild, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

void PressKey(HWND hwnd, WPARAM virtualKey) {
    // Posted, not sent, so this returns before the dialog's message loop has handled the key.
    PostMessageW(hwnd, WM_KEYDOWN, virtualKey, 1);
    // Repeat count 1 with the two top bits set, as a key release carries them: key was down, now
    // going up.
    PostMessageW(hwnd, WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001U));
}

std::wstring Wide(const std::u16string& text) {
    return {text.begin(), text.end()};
}

} // namespace Korvane::Pallox::Platform::Windows::Testing
