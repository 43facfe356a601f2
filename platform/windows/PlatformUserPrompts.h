#pragma once

#include "core/prompts/IUserPrompts.h"

#include <cstdint>
#include <memory>

namespace Korvane::Pallox::Platform::Windows {

// The prompts that host mode hands to the command processor: the native Windows dialogs, forwarded as is.
class PlatformUserPrompts final : public Core::Prompts::IUserPrompts {
public:
    // parentWindow is the browser's top-level window (0 when it gave none), used only to centre dialogs.
    [[nodiscard]] static std::unique_ptr<PlatformUserPrompts> Create(std::uint64_t parentWindow);

    [[nodiscard]] Core::Base::Completion<bool> ConfirmSignAsync(const Core::Prompts::SignConfirmationRequest& request,
                                                                std::stop_token cancellationToken) override;
    [[nodiscard]] Core::Base::Completion<std::optional<Core::Base::Text>>
    ChooseCertificateFileAsync(const std::optional<Core::Base::Text>& language,
                               std::stop_token cancellationToken) override;
    [[nodiscard]] Core::Base::Completion<std::optional<Core::Base::SecretText>>
    RequestPasswordAsync(const Core::Prompts::PasswordRequest& request, std::stop_token cancellationToken) override;
    [[nodiscard]] std::shared_ptr<Core::Prompts::ISigningActivity>
    BeginSigningActivity(const Core::Prompts::SigningActivityRequest& request) override;

private:
    explicit PlatformUserPrompts(std::unique_ptr<Core::Prompts::IUserPrompts> inner) noexcept
        : inner_(std::move(inner)) {}

    std::unique_ptr<Core::Prompts::IUserPrompts> inner_;
};

} // namespace Korvane::Pallox::Platform::Windows
