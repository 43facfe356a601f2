#include "core/prompts/PromptTexts.h"

#include "core/prompts/TextFormat.h"

namespace Korvane::Pallox::Core::Prompts {
namespace {

// lowerCase must be a lower-case ASCII letter: taking away 32 turns u'e' (101) into u'E' (69).
bool IsLetterIgnoringCase(char16_t unit, char16_t lowerCase) {
    return unit == lowerCase || unit == static_cast<char16_t>(lowerCase - (u'a' - u'A'));
}

Base::Text DocumentCountLine(std::size_t count, const Base::Text& one, const Base::Text& many) {
    if (count == 1) {
        return one;
    }
    return TextFormat::Format(many, {TextFormat::Decimal(static_cast<std::int64_t>(count))});
}

} // namespace

const PromptTexts& PromptTexts::ForLanguage(std::optional<Base::TextView> language) {
    const bool english = language.has_value() && language->size() == 2 && IsLetterIgnoringCase((*language)[0], u'e') &&
                         IsLetterIgnoringCase((*language)[1], u'n');
    return english ? English() : Portuguese();
}

Base::Text PromptTexts::ConfirmationBody(const SignConfirmationRequest& request) const {
    Base::Text body = DocumentCountLine(request.Documents.size(), DocumentsIntroOne, DocumentsIntroMany);
    for (const auto& document : request.Documents) {
        body += u"\n  \u2022 ";
        body += document;
    }
    body += u"\n\n";
    body += CertificateLabel + u' ' + request.CertificateSubject + u'\n';
    body += IssuerLabel + u' ' + request.CertificateIssuer + u"\n\n";
    body += PinNote;
    return body;
}

Base::Text PromptTexts::InstructionFor(Base::TextView origin) const {
    return TextFormat::Format(Instruction, {origin});
}

Base::Text PromptTexts::SignCommandText(const SignConfirmationRequest& request) const {
    return DocumentCountLine(request.Documents.size(), SignCommandOne, SignCommandMany) + u'\n' +
           TextFormat::Format(SignCommandNote, {request.CertificateSubject});
}

Base::Text PromptTexts::CancelCommandText() const {
    return CancelButton + u'\n' + CancelCommandNote;
}

std::optional<Base::Text> PromptTexts::PasswordWrongText(const PasswordRequest& request) const {
    if (!request.PreviousAttemptWrong) {
        return std::nullopt;
    }
    return TextFormat::Format(PasswordWrong,
                              {TextFormat::Decimal(request.Attempt), TextFormat::Decimal(request.MaxAttempts)});
}

Base::Text PromptTexts::KeyUseContextFor(Base::TextView origin) const {
    return TextFormat::Format(KeyUseContext, {origin});
}

} // namespace Korvane::Pallox::Core::Prompts
