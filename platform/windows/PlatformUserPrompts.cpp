#include "platform/windows/PlatformUserPrompts.h"

#include "platform/windows/WindowsUserPrompts.h"

namespace Korvane::Pallox::Platform::Windows {

using Core::Base::Completion;
using Core::Base::SecretText;
using Core::Base::Text;

std::unique_ptr<PlatformUserPrompts> PlatformUserPrompts::Create(std::uint64_t parentWindow) {
    return std::unique_ptr<PlatformUserPrompts>(
        new PlatformUserPrompts(std::make_unique<WindowsUserPrompts>(parentWindow)));
}

Completion<bool> PlatformUserPrompts::ConfirmSignAsync(const Core::Prompts::SignConfirmationRequest& request,
                                                       std::stop_token cancellationToken) {
    return inner_->ConfirmSignAsync(request, std::move(cancellationToken));
}

Completion<std::optional<Text>> PlatformUserPrompts::ChooseCertificateFileAsync(const std::optional<Text>& language,
                                                                                std::stop_token cancellationToken) {
    return inner_->ChooseCertificateFileAsync(language, std::move(cancellationToken));
}

Completion<std::optional<SecretText>>
PlatformUserPrompts::RequestPasswordAsync(const Core::Prompts::PasswordRequest& request,
                                          std::stop_token cancellationToken) {
    return inner_->RequestPasswordAsync(request, std::move(cancellationToken));
}

std::shared_ptr<Core::Prompts::ISigningActivity>
PlatformUserPrompts::BeginSigningActivity(const Core::Prompts::SigningActivityRequest& request) {
    return inner_->BeginSigningActivity(request);
}

} // namespace Korvane::Pallox::Platform::Windows
