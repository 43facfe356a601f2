#pragma once

#include "core/base/Text.h"
#include "core/prompts/PromptRequests.h"

#include <optional>

namespace Korvane::Pallox::Core::Prompts {

// Every text a prompt shows, in one language, and the builders that join them with a request's data.
// Lines are separated by a single line feed; no result ends with one. "{0}" and "{1}" are placeholders.
struct PromptTexts {
    Base::Text Title;
    Base::Text Instruction;
    Base::Text DocumentsIntroOne;
    Base::Text DocumentsIntroMany;
    Base::Text CertificateLabel;
    Base::Text IssuerLabel;
    Base::Text PinNote;
    Base::Text Footer;
    Base::Text SignButton;
    Base::Text CancelButton;
    Base::Text ChooseFileTitle;
    Base::Text FileFilterName;
    Base::Text PasswordTitle;
    Base::Text PasswordMessage;
    Base::Text PasswordWrong;
    Base::Text PasswordField;
    Base::Text ConfirmWindowTitle;
    Base::Text SignCommandOne;
    Base::Text SignCommandMany;
    Base::Text SignCommandNote;
    Base::Text CancelCommandNote;
    Base::Text PasswordHeading;
    Base::Text PasswordFileLabel;
    Base::Text PasswordExplanation;
    Base::Text PasswordOpenButton;
    Base::Text SigningWindowTitle;
    Base::Text SigningHeading;
    Base::Text SigningBody;
    Base::Text KeyUseContext;

    bool operator==(const PromptTexts&) const = default;

    // The two shared sets, built once.
    [[nodiscard]] static const PromptTexts& Portuguese();
    [[nodiscard]] static const PromptTexts& English();
    // English for "en" in any letter case; Portuguese for everything else, none and the empty text included.
    [[nodiscard]] static const PromptTexts& ForLanguage(std::optional<Base::TextView> language);

    // The introduction, one bulleted line per document, the certificate's subject and issuer, the PIN note.
    [[nodiscard]] Base::Text ConfirmationBody(const SignConfirmationRequest& request) const;
    [[nodiscard]] Base::Text InstructionFor(Base::TextView origin) const;
    // The sign command's label and, on a second line, its note.
    [[nodiscard]] Base::Text SignCommandText(const SignConfirmationRequest& request) const;
    [[nodiscard]] Base::Text CancelCommandText() const;
    // None on a first question, and whenever the previous password was not wrong.
    [[nodiscard]] std::optional<Base::Text> PasswordWrongText(const PasswordRequest& request) const;
    // What the key's provider shows as the reason for using the key.
    [[nodiscard]] Base::Text KeyUseContextFor(Base::TextView origin) const;
};

} // namespace Korvane::Pallox::Core::Prompts
