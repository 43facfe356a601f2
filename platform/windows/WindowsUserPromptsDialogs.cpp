/*
 * Shows the password dialog and the signing activity window for the prompt interface. The password
 * request runs as a callable on DialogThread and answers through a Completion, while the activity
 * is shown by a direct call.
 */
#include "platform/windows/DialogThread.h"
#include "platform/windows/HelperDialogHost.h"
#include "platform/windows/SigningActivityWindow.h"
#include "platform/windows/WindowsUserPrompts.h"

namespace Korvane::Pallox::Platform::Windows {

using Core::Base::SecretText;
using Core::Prompts::PromptTexts;

Core::Base::Completion<std::optional<SecretText>>
WindowsUserPrompts::RequestPasswordAsync(const Core::Prompts::PasswordRequest& request,
                                         std::stop_token cancellationToken) {
    // Request and handle are captured by value, because the caller's reference may be gone when
    // the body runs.
    return DialogThread::RunAsync<std::optional<SecretText>>(
        [owner = reinterpret_cast<HWND>(owner_), request] {
            return HelperDialogHost::ShowPassword(PromptTexts::ForLanguage(request.Language), request, owner);
        },
        std::move(cancellationToken));
}

std::shared_ptr<Core::Prompts::ISigningActivity>
WindowsUserPrompts::BeginSigningActivity(const Core::Prompts::SigningActivityRequest& request) {
    return SigningActivityWindow::Show(request, reinterpret_cast<HWND>(owner_));
}

} // namespace Korvane::Pallox::Platform::Windows
