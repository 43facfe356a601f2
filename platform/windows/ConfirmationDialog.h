#pragma once

#include "core/prompts/PromptTexts.h"
#include "platform/win32/NativeMethods.h"
#include "platform/win32/UniqueHandles.h"

#include <cstdint>

namespace Korvane::Pallox::Platform::Windows::ConfirmationDialog {

// What one confirmation's task dialog shares with its callback; it lives on the dialog thread's stack.
struct TaskDialogState {
    HWND Owner = nullptr;
    Win32::UniqueIcon SmallIcon;
    Win32::UniqueIcon LargeIcon;
    std::int32_t TimerSeen = 0;
};

// Tells whether the task dialog can be shown; the message box takes its place when it cannot.
using TaskDialogProbe = bool (*)();

// Whether comctl32, as this process resolves it, exports TaskDialogIndirect. Asked anew every time.
[[nodiscard]] bool HasTaskDialog();
// Blocks the calling thread until the user answers; true only for the sign link (or OK in the message box).
// owner only serves to centre the dialog, which has no owner. Throws PromptUnavailableException when the
// task dialog fails.
[[nodiscard]] bool ShowConfirmation(const Core::Prompts::SignConfirmationRequest& request, std::uint64_t owner,
                                    TaskDialogProbe hasTaskDialog);
[[nodiscard]] bool ConfirmWithMessageBox(const Core::Prompts::PromptTexts& texts, const Core::Base::Text& title,
                                         const Core::Base::Text& instruction, const Core::Base::Text& body);
HRESULT CALLBACK TaskDialogCallback(HWND hwnd, UINT notification, WPARAM wParam, LPARAM lParam, LONG_PTR referenceData);

} // namespace Korvane::Pallox::Platform::Windows::ConfirmationDialog
