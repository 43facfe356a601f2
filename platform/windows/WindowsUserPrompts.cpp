/*
 * Turns each prompt request into a call on a native dialog. The three asynchronous prompts pack
 * their arguments into a callable and hand it with the stop token to DialogThread::RunAsync, whose
 * Completion carries the answer back. The signing activity window is shown by a direct call
 * instead.
 */
#include "platform/windows/WindowsUserPrompts.h"

#include "platform/windows/CertificateFilePicker.h"
#include "platform/windows/DialogThread.h"
#include "platform/windows/HelperDialogHost.h"
#include "platform/windows/SigningActivityWindow.h"

namespace Korvane::Pallox::Platform::Windows {

using Core::Base::Completion;
using Core::Base::SecretText;
using Core::Base::Text;
using Core::Prompts::PromptTexts;

Completion<bool> WindowsUserPrompts::ConfirmSignAsync(const Core::Prompts::SignConfirmationRequest& request,
                                                      std::stop_token cancellationToken) {
    // The body keeps copies, so a dialog left open after its request was abandoned refers to nothing here.
    return DialogThread::RunAsync<bool>(
        [owner = owner_, hasTaskDialog = hasTaskDialog_, request] {
            return ConfirmationDialog::ShowConfirmation(request, owner, hasTaskDialog);
        },
        std::move(cancellationToken));
}

Completion<std::optional<Text>> WindowsUserPrompts::ChooseCertificateFileAsync(const std::optional<Text>& language,
                                                                               std::stop_token cancellationToken) {
    // The texts are looked up inside the body, from its own copy of the language, and no owner
    // window is passed to the picker.
    return DialogThread::RunAsync<std::optional<Text>>(
        [language] { return CertificateFilePicker::PickCertificateFile(PromptTexts::ForLanguage(language)); },
        std::move(cancellationToken));
}

Completion<std::optional<SecretText>>
WindowsUserPrompts::RequestPasswordAsync(const Core::Prompts::PasswordRequest& request,
                                         std::stop_token cancellationToken) {
    // The window handle is cast in the capture, so the body holds a plain value and does not
    // depend on this object still existing.
    return DialogThread::RunAsync<std::optional<SecretText>>(
        [owner = reinterpret_cast<HWND>(owner_), request] {
            return HelperDialogHost::ShowPassword(PromptTexts::ForLanguage(request.Language), request, owner);
        },
        std::move(cancellationToken));
}

std::shared_ptr<Core::Prompts::ISigningActivity>
WindowsUserPrompts::BeginSigningActivity(const Core::Prompts::SigningActivityRequest& request) {
    // This call takes no stop token, so the caller controls the window through the returned
    // activity.
    return SigningActivityWindow::Show(request, reinterpret_cast<HWND>(owner_));
}

} // namespace Korvane::Pallox::Platform::Windows
