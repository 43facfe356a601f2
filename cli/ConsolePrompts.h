#pragma once

#include "cli/IConsole.h"
#include "cli/ITextWriter.h"
#include "core/base/SecretText.h"
#include "core/prompts/IUserPrompts.h"

#include <optional>

namespace Korvane::Pallox::Cli {

// The prompts of the command line: the confirmation is printed on standard output and answered on the
// console, the password is typed without echo. There is no file picker and no signing window. Every
// operation answers before it returns, so a prompt's time limit never bounds the person at the console.
class ConsolePrompts final : public Core::Prompts::IUserPrompts {
public:
    // The process's own console.
    ConsolePrompts(ITextWriter& output, bool assumeYes);
    ConsolePrompts(ITextWriter& output, bool assumeYes, IConsole& console) noexcept
        : output_(output), assumeYes_(assumeYes), console_(console) {}

    [[nodiscard]] Core::Base::Completion<bool> ConfirmSignAsync(const Core::Prompts::SignConfirmationRequest& request,
                                                                std::stop_token cancellationToken) override;
    // None at once: the command line names its file itself.
    [[nodiscard]] Core::Base::Completion<std::optional<Core::Base::Text>>
    ChooseCertificateFileAsync(const std::optional<Core::Base::Text>& language,
                               std::stop_token cancellationToken) override;
    // Asks the same way on every attempt; the token is not consulted.
    [[nodiscard]] Core::Base::Completion<std::optional<Core::Base::SecretText>>
    RequestPasswordAsync(const Core::Prompts::PasswordRequest& request, std::stop_token cancellationToken) override;

    // The prompt on standard error, then keys without echo up to Enter. None, with nothing written, when
    // standard input is redirected; none as well when the console stops delivering keys before Enter.
    [[nodiscard]] static std::optional<Core::Base::SecretText> ReadHidden(Core::Base::TextView prompt);
    [[nodiscard]] static std::optional<Core::Base::SecretText> ReadHidden(Core::Base::TextView prompt,
                                                                          IConsole& console);

private:
    [[nodiscard]] bool Confirm(const Core::Prompts::SignConfirmationRequest& request,
                               const std::stop_token& cancellationToken);

    ITextWriter& output_;
    bool assumeYes_;
    IConsole& console_;
};

} // namespace Korvane::Pallox::Cli
