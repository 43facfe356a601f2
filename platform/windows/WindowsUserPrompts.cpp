#include "platform/windows/WindowsUserPrompts.h"

#include "platform/windows/DialogThread.h"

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
            return WindowsUserPrompts(owner, hasTaskDialog).ShowConfirmation(request);
        },
        std::move(cancellationToken));
}

Completion<std::optional<Text>> WindowsUserPrompts::ChooseCertificateFileAsync(const std::optional<Text>& language,
                                                                               std::stop_token cancellationToken) {
    return DialogThread::RunAsync<std::optional<Text>>(
        [language] { return PickCertificateFile(PromptTexts::ForLanguage(language)); }, std::move(cancellationToken));
}

} // namespace Korvane::Pallox::Platform::Windows
