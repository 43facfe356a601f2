#pragma once

#include "core/prompts/PromptRequests.h"
#include "core/protocol/Text.h"

#include <optional>

namespace Korvane::Pallox::Core::Prompts {

// Every text a prompt shows, in one language, and the builders that join them with a request's data.
// Lines are separated by a single line feed; no result ends with one. "{0}" and "{1}" are placeholders.
struct PromptTexts {
    Protocol::Text Title;
    Protocol::Text Instruction;
    Protocol::Text DocumentsIntroOne;
    Protocol::Text DocumentsIntroMany;
    Protocol::Text CertificateLabel;
    Protocol::Text IssuerLabel;
    Protocol::Text PinNote;
    Protocol::Text Footer;
    Protocol::Text SignButton;
    Protocol::Text CancelButton;
    Protocol::Text ChooseFileTitle;
    Protocol::Text FileFilterName;
    Protocol::Text PasswordTitle;
    Protocol::Text PasswordMessage;
    Protocol::Text PasswordWrong;
    Protocol::Text PasswordField;
    Protocol::Text ConfirmWindowTitle;
    Protocol::Text SignCommandOne;
    Protocol::Text SignCommandMany;
    Protocol::Text SignCommandNote;
    Protocol::Text CancelCommandNote;
    Protocol::Text PasswordHeading;
    Protocol::Text PasswordFileLabel;
    Protocol::Text PasswordExplanation;
    Protocol::Text PasswordOpenButton;
    Protocol::Text SigningWindowTitle;
    Protocol::Text SigningHeading;
    Protocol::Text SigningBody;
    Protocol::Text KeyUseContext;

    bool operator==(const PromptTexts&) const = default;

    // The two shared sets, built once.
    [[nodiscard]] static const PromptTexts& Portuguese();
    [[nodiscard]] static const PromptTexts& English();
    // English for "en" in any letter case; Portuguese for everything else, none and the empty text included.
    [[nodiscard]] static const PromptTexts& ForLanguage(std::optional<Protocol::TextView> language);

    // The introduction, one bulleted line per document, the certificate's subject and issuer, the PIN note.
    [[nodiscard]] Protocol::Text ConfirmationBody(const SignConfirmationRequest& request) const;
    [[nodiscard]] Protocol::Text InstructionFor(Protocol::TextView origin) const;
    // The sign command's label and, on a second line, its note.
    [[nodiscard]] Protocol::Text SignCommandText(const SignConfirmationRequest& request) const;
    [[nodiscard]] Protocol::Text CancelCommandText() const;
    // None on a first question, and whenever the previous password was not wrong.
    [[nodiscard]] std::optional<Protocol::Text> PasswordWrongText(const PasswordRequest& request) const;
    // What the key's provider shows as the reason for using the key.
    [[nodiscard]] Protocol::Text KeyUseContextFor(Protocol::TextView origin) const;
};

} // namespace Korvane::Pallox::Core::Prompts
