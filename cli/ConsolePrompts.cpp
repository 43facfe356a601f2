/*
 * Asks the person at a console to confirm a signature or to type a password, and gives up without
 * asking when input is redirected. The Async methods do their work before they return and wrap the
 * result or the exception in a Completion. Confirmation text goes to output_, whereas ReadHidden,
 * which CliCertificate also calls, prompts on the error output.
 */
#include "cli/ConsolePrompts.h"

#include "cli/HiddenInput.h"
#include "core/base/ArgumentErrors.h"
#include "core/base/UnicodeWhiteSpace.h"
#include "core/prompts/PromptTexts.h"

#include <exception>

namespace Korvane::Pallox::Cli {

namespace {

using Core::Base::Completion;
using Core::Base::SecretText;
using Core::Base::Text;
using Core::Base::TextView;

// The result is a view into the caller's text, which must outlive it. Text of white space alone
// gives an empty view.
TextView Trimmed(TextView text) noexcept {
    while (!text.empty() && Core::Base::IsUnicodeWhiteSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && Core::Base::IsUnicodeWhiteSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Only a single letter counts, so "sim", "yes" and an empty answer all mean no.
bool IsYes(TextView answer) noexcept {
    return answer == u"s" || answer == u"S" || answer == u"y" || answer == u"Y";
}

} // namespace

Completion<bool> ConsolePrompts::ConfirmSignAsync(const Core::Prompts::SignConfirmationRequest& request,
                                                  std::stop_token cancellationToken) {
    // Whatever Confirm throws, cancellation included, reaches the caller through the Completion
    // and not from this call.
    try {
        return Completion<bool>::FromResult(Confirm(request, cancellationToken));
    } catch (...) {
        return Completion<bool>::FromException(std::current_exception());
    }
}

bool ConsolePrompts::Confirm(const Core::Prompts::SignConfirmationRequest& request,
                             const std::stop_token& cancellationToken) {
    const auto& texts = Core::Prompts::PromptTexts::ForLanguage(request.Language);
    // Written before either shortcut below, so the request is on record even when nobody is asked.
    output_.WriteLine(texts.Title);
    output_.WriteLine(texts.InstructionFor(request.Origin));
    output_.WriteLine(texts.ConfirmationBody(request));
    // Comes before the redirection check, so --yes also works without a terminal.
    if (assumeYes_) {
        output_.WriteLine(u"--yes: confirmado sem perguntar.");
        return true;
    }
    if (console_.InputIsRedirected()) {
        output_.WriteLine(u"Sem terminal para confirmar: use --yes para confirmar sem perguntar.");
        return false;
    }
    output_.Write(texts.SignButton + u"? [s/N] ");
    if (cancellationToken.stop_requested()) {
        throw Core::Base::OperationCanceledException();
    }
    // Waits for the person however long they take; the token is not looked at again.
    const std::optional<Text> line = console_.ReadLine();
    // No line at all counts as no; " S " is trimmed and counts as yes.
    return line && IsYes(Trimmed(*line));
}

Completion<std::optional<Text>> ConsolePrompts::ChooseCertificateFileAsync(const std::optional<Text>& /*language*/,
                                                                           std::stop_token /*cancellationToken*/) {
    // There is no file chooser here: the answer is none at once.
    return Completion<std::optional<Text>>::FromResult(std::nullopt);
}

Completion<std::optional<SecretText>>
ConsolePrompts::RequestPasswordAsync(const Core::Prompts::PasswordRequest& request,
                                     std::stop_token /*cancellationToken*/) {
    try {
        return Completion<std::optional<SecretText>>::FromResult(
            ReadHidden(u"Password de " + request.FileName + u": ", console_));
    } catch (...) {
        return Completion<std::optional<SecretText>>::FromException(std::current_exception());
    }
}

std::optional<SecretText> ConsolePrompts::ReadHidden(TextView prompt, IConsole& console) {
    if (console.InputIsRedirected()) {
        return std::nullopt;
    }
    HiddenInput input;
    bool entered = false;
    {
        // Echo goes off before the prompt shows, so not even a key typed at once is echoed.
        const auto keys = console.BeginHiddenInput();
        console.WriteError(prompt);
        while (const auto key = keys->ReadKey()) {
            if (!input.Apply(*key)) {
                entered = true;
                break;
            }
        }
    }
    // Written after the hidden session has ended, to close the prompt's line, whether Enter came
    // or the keys ran out.
    console.WriteError(ITextWriter::LineEnd);
    // A console that stops delivering keys before Enter gives no password rather than half of one.
    if (!entered) {
        return std::nullopt;
    }
    return input.Take();
}

} // namespace Korvane::Pallox::Cli
