/*
 * Answers the two commands that hand certificates to a page: one lists the configured source, the
 * other lets the user choose a PKCS#12 file and unlocks it. Both send what they found through
 * RegisterAccepted with the current time and the connection's session, then write the accepted
 * entries as the same JSON result. Signing later looks ids up in that session.
 */
#include "core/base/PalloxException.h"
#include "core/host/CertificateFile.h"
#include "core/host/CertificateListing.h"
#include "core/host/LanguageCode.h"
#include "core/host/PalloxCommandProcessor.h"
#include "core/host/Pkcs12Unlock.h"
#include "core/prompts/Interaction.h"
#include "core/protocol/JsonMessageWriter.h"

namespace Korvane::Pallox::Core::Host {

// The parsed arguments are not used, but parsing them still refuses a bad lang such as "por"
// before the source is asked.
Protocol::Payload PalloxCommandProcessor::ListCertificates(Connection& connection,
                                                           const Protocol::JsonElement& arguments) {
    (void)ParseCommonArguments(arguments);
    const auto now = connection.Options.TimeProvider->GetUtcNow();
    auto entries = RegisterAccepted(connection.CertificateSource->GetCertificates(),
                                    Certificates::CertificateOrigin::Store, now, connection.Session);
    return Protocol::WriteJson(Protocol::CertificateListResult{std::move(entries)});
}

Protocol::Payload PalloxCommandProcessor::OpenCertificateFileAsync(Connection& connection,
                                                                   const Protocol::JsonElement& arguments,
                                                                   const std::stop_token& cancellationToken) {
    const Base::Text language = NormalizeLang(ParseCommonArguments(arguments).Lang);
    const auto path = Prompts::Interaction::RunAsync<std::optional<Base::Text>>(
        [&](std::stop_token promptToken) {
            return connection.UserPrompts->ChooseCertificateFileAsync(language, std::move(promptToken));
        },
        connection.Options.InteractionTimeout, connection.Options.TimeProvider.get(), cancellationToken);
    // An empty path counts as a cancelled dialog, so it never reaches ReadCertificateFile.
    if (!path || path->empty()) {
        throw Base::PalloxException(Base::ErrorCodes::UserCancelled, "The user cancelled the file dialog.");
    }
    const auto bytes = ReadCertificateFile(*path);
    auto loaded = LoadWithPasswordAsync(bytes, FileNameOf(*path), language, *connection.UserPrompts,
                                        *connection.Pkcs12Platform, connection.Options, cancellationToken);
    // Read after the dialogs have closed, since they may stay open for a while and acceptance
    // should use the later time.
    const auto now = connection.Options.TimeProvider->GetUtcNow();
    auto entries =
        RegisterAccepted(loaded.TakeCertificates(), Certificates::CertificateOrigin::File, now, connection.Session);
    return Protocol::WriteJson(Protocol::CertificateListResult{std::move(entries)});
}

} // namespace Korvane::Pallox::Core::Host
