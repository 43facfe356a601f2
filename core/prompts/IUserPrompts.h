#pragma once

#include "core/base/Completion.h"
#include "core/base/SecretText.h"
#include "core/base/Text.h"
#include "core/prompts/ISigningActivity.h"
#include "core/prompts/PromptRequests.h"

#include <memory>
#include <optional>
#include <stop_token>

namespace Korvane::Pallox::Core::Prompts {

// Everything the core asks of the user. The core never shows anything itself.
//
// The stop token of the asynchronous operations fires when the request is cancelled or the prompt's time
// limit passes: an implementation then closes its dialog and completes; what it delivers after that is
// ignored. It fails with PromptUnavailableException when its native dialog cannot be shown; any other
// failure reaches the caller unchanged.
class IUserPrompts {
public:
    IUserPrompts() = default;
    IUserPrompts(const IUserPrompts&) = delete;
    IUserPrompts& operator=(const IUserPrompts&) = delete;
    IUserPrompts(IUserPrompts&&) = delete;
    IUserPrompts& operator=(IUserPrompts&&) = delete;
    virtual ~IUserPrompts() = default;

    // True when the user confirmed this signature, false when they declined.
    [[nodiscard]] virtual Base::Completion<bool> ConfirmSignAsync(const SignConfirmationRequest& request,
                                                                  std::stop_token cancellationToken) = 0;

    // The full path of the chosen PKCS#12 file; none when the user cancelled.
    [[nodiscard]] virtual Base::Completion<std::optional<Base::Text>>
    ChooseCertificateFileAsync(const std::optional<Base::Text>& language, std::stop_token cancellationToken) = 0;

    // The typed password, owned and wiped by the caller; none when the user cancelled.
    [[nodiscard]] virtual Base::Completion<std::optional<Base::SecretText>>
    RequestPasswordAsync(const PasswordRequest& request, std::stop_token cancellationToken) = 0;

    // Never null. Without a signing window of its own an implementation keeps this default, which hands
    // out the shared NoSigningActivity.
    [[nodiscard]] virtual std::shared_ptr<ISigningActivity> BeginSigningActivity(const SigningActivityRequest& request);
};

} // namespace Korvane::Pallox::Core::Prompts
