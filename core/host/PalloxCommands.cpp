/*
 * Turns a request's bytes into an answer in two steps. Route reads the head, checks the origin and
 * picks the command. It answers the status and any refusal itself and returns the rest as a
 * WaitingCommand, which the caller passes to Run. Listing and file opening both register
 * certificates through session_, and signing looks its certificateId up there, so one of them has
 * to come before a sign request. Failures of both steps go through AnswerToFailure, which makes
 * error payloads of them.
 */
#include "core/host/PalloxCommands.h"

#include "core/base/PalloxException.h"
#include "core/host/CertificateFile.h"
#include "core/host/CertificateListing.h"
#include "core/host/LanguageCode.h"
#include "core/host/PalloxCommandProcessor.h"
#include "core/host/Pkcs12Unlock.h"
#include "core/host/RequestFailure.h"
#include "core/host/RequestHead.h"
#include "core/prompts/Interaction.h"
#include "core/protocol/PalloxJsonContext.h"
#include "core/signing/HashSigning.h"

namespace Korvane::Pallox::Core::Host {

namespace {

const Protocol::PalloxJsonContext& Json() {
    return Protocol::PalloxJsonContext::Default();
}

// The normalized language is dropped here, so the call matters only if it throws; Lang keeps the
// form it was sent in. A caller that needs the normalized form, such as OpenCertificateFileAsync,
// normalizes it again.
Protocol::CommonArguments ParseCommonArguments(const Protocol::JsonElement& arguments) {
    auto common = Json().ReadCommonArguments(arguments);
    if (!common) {
        throw Base::PalloxException::InvalidArgument("arguments are required.");
    }
    (void)NormalizeLang(common->Lang);
    return std::move(*common);
}

// The status needs nothing but its arguments; the other commands reach the store or the user.
PalloxCommands::Routed Choose(RequestHead head) {
    using Name = WaitingCommand::Name;
    // The status does not use its arguments, but they are still parsed, so a request without
    // readable ones gets an error and not the status.
    if (head.Command == u"status") {
        (void)ParseCommonArguments(head.Arguments);
        return PalloxCommandProcessor::StatusResponse();
    }
    if (head.Command == u"list-certificates") {
        return WaitingCommand{Name::ListCertificates, std::move(head)};
    }
    if (head.Command == u"open-certificate-file") {
        return WaitingCommand{Name::OpenCertificateFile, std::move(head)};
    }
    if (head.Command == u"sign") {
        return WaitingCommand{Name::Sign, std::move(head)};
    }
    // Command names match exactly, so "Sign" with a capital ends here too. Route catches the
    // exception and answers it as an error.
    throw Base::PalloxException::InvalidArgument("Unknown command.");
}

} // namespace

// signingService_ is built from the members prompts_ and options_, because the parameters have
// been moved from by then. This works only while the class declares signingService_ after those
// two members.
PalloxCommands::PalloxCommands(std::shared_ptr<const OriginPolicy> originPolicy,
                               std::shared_ptr<Certificates::ICertificateSource> certificateSource,
                               std::shared_ptr<Prompts::IUserPrompts> prompts,
                               std::shared_ptr<const Certificates::IPkcs12Platform> pkcs12Platform,
                               PalloxOptions options)
    : originPolicy_(std::move(originPolicy)), certificateSource_(std::move(certificateSource)),
      prompts_(std::move(prompts)), pkcs12Platform_(std::move(pkcs12Platform)), options_(std::move(options)),
      signingService_(prompts_, options_.InteractionTimeout, options_.TimeProvider) {}

PalloxCommands::Routed PalloxCommands::Route(const Protocol::Payload& payload,
                                             const std::stop_token& cancellationToken) {
    // Lives outside the try so that the handler can read it. It stays empty when the head cannot
    // be read or the origin is refused.
    std::optional<Base::Text> command;
    try {
        RequestHead head = ReadRequestHead(payload);
        // Must come before Choose: nothing later checks the origin again, and Dispatch
        // dereferences Head.Origin for a sign request without testing it.
        originPolicy_->EnsureAllowed(head.Origin);
        // Copied before head is moved into Choose, so a failure there can still be reported with
        // its command.
        command = head.Command;
        return Choose(std::move(head));
    } catch (...) {
        return AnswerToFailure(command, cancellationToken);
    }
}

Protocol::Payload PalloxCommands::Run(const WaitingCommand& waiting, const std::stop_token& cancellationToken) {
    try {
        return Dispatch(waiting, cancellationToken);
    } catch (...) {
        return AnswerToFailure(waiting.Head.Command, cancellationToken);
    }
}

Protocol::Payload PalloxCommands::AnswerToFailure(const std::optional<Base::Text>& command,
                                                  const std::stop_token& cancellationToken) const {
    // current_exception yields a failure only while a caller's catch block is active, so this
    // method cannot be called from anywhere else.
    const auto error =
        ErrorForFailure(std::current_exception(), command, cancellationToken.stop_requested(), options_.Log);
    if (!error) {
        // Passes the handled exception on with its own type. This happens only for a cancellation
        // after the request's token was stopped.
        throw;
    }
    return PalloxCommandProcessor::ErrorResponseBytes(error->Code.value_or(u""), error->Message.value_or(u""));
}

Protocol::Payload PalloxCommands::Dispatch(const WaitingCommand& waiting, const std::stop_token& cancellationToken) {
    const Protocol::JsonElement& arguments = waiting.Head.Arguments;
    if (waiting.Command == WaitingCommand::Name::ListCertificates) {
        return ListCertificates(arguments);
    }
    if (waiting.Command == WaitingCommand::Name::OpenCertificateFile) {
        return OpenCertificateFileAsync(arguments, cancellationToken);
    }
    // Signing is the fallthrough: a new WaitingCommand::Name without a branch above would be run
    // as a sign request.
    return SignAsync(*waiting.Head.Origin, arguments, cancellationToken);
}

Protocol::Payload PalloxCommands::ListCertificates(const Protocol::JsonElement& arguments) {
    (void)ParseCommonArguments(arguments);
    // One reading of the clock serves the whole list, so its certificates are all judged at the
    // same instant.
    const auto now = options_.TimeProvider->GetUtcNow();
    auto entries =
        RegisterAccepted(certificateSource_->GetCertificates(), Certificates::CertificateOrigin::Store, now, session_);
    return Json().Write(Protocol::CertificateListResult{std::move(entries)});
}

Protocol::Payload PalloxCommands::OpenCertificateFileAsync(const Protocol::JsonElement& arguments,
                                                           const std::stop_token& cancellationToken) {
    // The arguments are checked before the picker opens, so a bad request never shows the user a
    // dialog.
    const Base::Text language = NormalizeLang(ParseCommonArguments(arguments).Lang);
    const auto path = Prompts::Interaction::RunAsync<std::optional<Base::Text>>(
        [&](std::stop_token promptToken) {
            return prompts_->ChooseCertificateFileAsync(language, std::move(promptToken));
        },
        options_.InteractionTimeout, options_.TimeProvider.get(), cancellationToken);
    // No path and an empty path both count as the user's cancellation.
    if (!path || path->empty()) {
        throw Base::PalloxException(Base::ErrorCodes::UserCancelled, "The user cancelled the file dialog.");
    }
    const auto bytes = ReadCertificateFile(*path);
    auto loaded = LoadWithPasswordAsync(bytes, FileNameOf(*path), language, *prompts_, *pkcs12Platform_, options_,
                                        cancellationToken);
    // Read only after the prompts are over. They can last minutes, and a time taken before them
    // would be out of date for the certificate checks.
    const auto now = options_.TimeProvider->GetUtcNow();
    auto entries = RegisterAccepted(loaded.TakeCertificates(), Certificates::CertificateOrigin::File, now, session_);
    return Json().Write(Protocol::CertificateListResult{std::move(entries)});
}

Protocol::Payload PalloxCommands::SignAsync(const Base::Text& origin, const Protocol::JsonElement& arguments,
                                            const std::stop_token& cancellationToken) {
    const auto signArguments = Json().ReadSignArguments(arguments);
    if (!signArguments) {
        throw Base::PalloxException::InvalidArgument("arguments are required.");
    }
    // Validation precedes the session lookup, so a malformed request is reported as such and not
    // as an unknown certificate.
    const auto request = Signing::HashSigning::ValidateSignRequest(*signArguments);
    const auto certificate = session_.TryGet(request.CertificateId);
    if (!certificate) {
        throw Base::PalloxException(Base::ErrorCodes::UnknownCertificate,
                                    "Unknown certificateId (it is only valid while the port is open).");
    }
    const Base::Text language = NormalizeLang(signArguments->Lang);
    return Json().Write(signingService_.ConfirmAndSignAsync(origin, certificate, request, language, cancellationToken));
}

} // namespace Korvane::Pallox::Core::Host
