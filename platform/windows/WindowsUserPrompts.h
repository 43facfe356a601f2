#pragma once

#include "core/prompts/IUserPrompts.h"
#include "core/prompts/PromptTexts.h"
#include "platform/win32/NativeMethods.h"
#include "platform/win32/UniqueHandles.h"

#include <cstdint>

namespace Korvane::Pallox::Platform::Windows {

// What one confirmation's task dialog shares with its callback; it lives on the dialog thread's stack.
struct TaskDialogState {
    HWND Owner = nullptr;
    Win32::UniqueIcon SmallIcon;
    Win32::UniqueIcon LargeIcon;
    std::int32_t TimerSeen = 0;
};

// The prompts as native Windows dialogs. The browser window only serves to centre the confirmation: no
// dialog has an owner. The confirmation, the file picker and the password dialog each run on a dialog
// thread of their own, so that a cancelled request closes them; none of the operations waits for the user.
class WindowsUserPrompts final : public Core::Prompts::IUserPrompts {
public:
    // Tells whether the task dialog can be shown; the message box takes its place when it cannot.
    using TaskDialogProbe = bool (*)();

    explicit WindowsUserPrompts(std::uint64_t owner, TaskDialogProbe hasTaskDialog = &HasTaskDialog) noexcept
        : owner_(owner), hasTaskDialog_(hasTaskDialog) {}

    [[nodiscard]] Core::Base::Completion<bool> ConfirmSignAsync(const Core::Prompts::SignConfirmationRequest& request,
                                                                std::stop_token cancellationToken) override;
    [[nodiscard]] Core::Base::Completion<std::optional<Core::Base::Text>>
    ChooseCertificateFileAsync(const std::optional<Core::Base::Text>& language,
                               std::stop_token cancellationToken) override;
    [[nodiscard]] Core::Base::Completion<std::optional<Core::Base::SecretText>>
    RequestPasswordAsync(const Core::Prompts::PasswordRequest& request, std::stop_token cancellationToken) override;
    [[nodiscard]] std::shared_ptr<Core::Prompts::ISigningActivity>
    BeginSigningActivity(const Core::Prompts::SigningActivityRequest& request) override;

    [[nodiscard]] std::uint64_t Owner() const noexcept { return owner_; }

    // Whether comctl32, as this process resolves it, exports TaskDialogIndirect. Asked anew every time.
    [[nodiscard]] static bool HasTaskDialog();
    // Blocks the calling thread until the user answers; true only for the sign link (or OK in the message
    // box). Throws PromptUnavailableException when the task dialog fails.
    [[nodiscard]] bool ShowConfirmation(const Core::Prompts::SignConfirmationRequest& request) const;
    [[nodiscard]] static bool ConfirmWithMessageBox(const Core::Prompts::PromptTexts& texts,
                                                    const Core::Base::Text& title, const Core::Base::Text& instruction,
                                                    const Core::Base::Text& body);
    // The full path of an existing file, or none when the user cancelled. Throws PromptUnavailableException
    // when the dialog fails.
    [[nodiscard]] static std::optional<Core::Base::Text> PickCertificateFile(const Core::Prompts::PromptTexts& texts);
    static HRESULT CALLBACK TaskDialogCallback(HWND hwnd, UINT notification, WPARAM wParam, LPARAM lParam,
                                               LONG_PTR referenceData);

private:
    std::uint64_t owner_;
    TaskDialogProbe hasTaskDialog_;
};

} // namespace Korvane::Pallox::Platform::Windows
