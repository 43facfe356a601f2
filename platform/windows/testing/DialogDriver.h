#pragma once

#include "core/base/Completion.h"

#include <windows.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace Korvane::Pallox::Platform::Windows::Testing {

// Plays the user for the dialog tests: finds a prompt by its exact title and answers it from this thread.
// Waits poll in short steps under one generous bound, so a slow machine only makes the tests slower.
inline constexpr std::chrono::milliseconds PollStep{10};
inline constexpr std::chrono::seconds PollBound{30};

// The visible top-level window with exactly this title, or null when none shows up within the bound.
[[nodiscard]] HWND WaitForWindow(const std::wstring& title);
[[nodiscard]] std::wstring WindowText(HWND hwnd);
// The texts of every descendant window, in the order Windows enumerates them.
[[nodiscard]] std::vector<std::wstring> ChildTexts(HWND hwnd);
// A child with exactly this class name and text, or null.
[[nodiscard]] HWND FindChild(HWND parent, const std::wstring& className, const std::wstring& text);
void PressKey(HWND hwnd, WPARAM virtualKey);
[[nodiscard]] std::wstring Wide(const std::u16string& text);

template <typename T> [[nodiscard]] bool WaitForCompletion(const Core::Base::Completion<T>& completion) {
    const auto deadline = std::chrono::steady_clock::now() + PollBound;
    while (!completion.IsCompleted()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(PollStep);
    }
    return true;
}

} // namespace Korvane::Pallox::Platform::Windows::Testing
