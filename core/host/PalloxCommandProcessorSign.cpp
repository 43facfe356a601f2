/*
 * Signs hashes with a certificate that the session already knows. The request is validated first,
 * then the certificateId is looked up, and only then does the signer ask for confirmation and
 * sign. That order decides which error a request with several faults gets.
 */
#include "core/base/PalloxException.h"
#include "core/host/LanguageCode.h"
#include "core/host/PalloxCommandProcessor.h"
#include "core/protocol/JsonMessageReader.h"
#include "core/protocol/JsonMessageWriter.h"
#include "core/signing/HashSigning.h"

namespace Korvane::Pallox::Core::Host {

Protocol::Payload PalloxCommandProcessor::SignAsync(Connection& connection, const Base::Text& origin,
                                                    const Protocol::JsonElement& arguments,
                                                    const std::stop_token& cancellationToken) {
    const auto signArguments = Protocol::ReadSignArguments(arguments);
    if (!signArguments) {
        throw Base::PalloxException::InvalidArgument("arguments are required.");
    }
    const auto request = Signing::HashSigning::ValidateSignRequest(*signArguments);
    const auto certificate = connection.Session.TryGet(request.CertificateId);
    if (!certificate) {
        throw Base::PalloxException(Base::ErrorCodes::UnknownCertificate,
                                    "Unknown certificateId (it is only valid while the port is open).");
    }
    // Checked after the lookup: an unknown id sent with lang "EN" is answered with
    // ERR_UNKNOWN_CERTIFICATE, not with the language error.
    const Base::Text language = NormalizeLang(signArguments->Lang);
    return Protocol::WriteJson(
        connection.Signer.ConfirmAndSignAsync(origin, certificate, request, language, cancellationToken));
}

} // namespace Korvane::Pallox::Core::Host
