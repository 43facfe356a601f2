#pragma once

#include "core/prompts/IUserPrompts.h"
#include "platform/windows/ConfirmationDialog.h"

#include <cstdint>

namespace Korvane::Pallox::Platform::Windows {

// The prompts as native Windows dialogs. The browser window only serves to centre the confirmation: no
// dialog has an owner. The confirmation, the file picker and the password dialog each run on a dialog
// thread of their own, so that a cancelled request closes them; none of the operations waits for the user.
class WindowsUserPrompts final : public Core::Prompts::IUserPrompts {
public:
    explicit WindowsUserPrompts(std::uint64_t owner, ConfirmationDialog::TaskDialogProbe hasTaskDialog =
                                                         &ConfirmationDialog::HasTaskDialog) noexcept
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

private:
    std::uint64_t owner_;
    ConfirmationDialog::TaskDialogProbe hasTaskDialog_;
};

} // namespace Korvane::Pallox::Platform::Windows
