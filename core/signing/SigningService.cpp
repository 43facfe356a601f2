#include "core/signing/SigningService.h"

#include "core/base/ArgumentErrors.h"
#include "core/base/PalloxException.h"
#include "core/certificates/CertificateFilter.h"
#include "core/certificates/CryptographicException.h"
#include "core/prompts/Interaction.h"
#include "core/prompts/NoSigningActivity.h"
#include "core/signing/HashSignatures.h"
#include "core/signing/HashSigning.h"

namespace Korvane::Pallox::Core::Signing {

namespace {

std::unique_ptr<Certificates::IPrivateKey> OpenKey(const Certificates::ICertificate& certificate,
                                                   Certificates::KeyPromptWindow promptWindow) {
    std::unique_ptr<Certificates::IPrivateKey> key;
    try {
        key = certificate.OpenRsaPrivateKey(promptWindow);
    } catch (const Certificates::CryptographicException& failure) {
        throw Base::PalloxException(Base::ErrorCodes::NoPrivateKey,
                                    "The certificate's private key is not accessible: " + failure.Message(),
                                    std::current_exception());
    }
    if (!key) {
        throw Base::PalloxException(Base::ErrorCodes::NoPrivateKey,
                                    "The certificate has no accessible RSA private key.");
    }
    return key;
}

} // namespace

SigningService::SigningService(std::shared_ptr<Prompts::IUserPrompts> prompts,
                               std::chrono::nanoseconds interactionTimeout,
                               std::shared_ptr<Base::TimeProvider> timeProvider)
    : prompts_(std::move(prompts)), interactionTimeout_(interactionTimeout), timeProvider_(std::move(timeProvider)) {
    if (!prompts_) {
        throw Base::ArgumentNullException("prompts");
    }
    if (!timeProvider_) {
        throw Base::ArgumentNullException("timeProvider");
    }
}

Protocol::SignResult SigningService::ConfirmAndSignAsync(
    const Base::Text& origin, const std::shared_ptr<const Certificates::SessionCertificate>& certificate,
    const ValidatedSignRequest& request, const Base::Text& language, std::stop_token cancellationToken) const {
    if (!certificate) {
        throw Base::ArgumentNullException("certificate");
    }
    // A session entry always holds its certificate: the session refuses to register none.
    return ConfirmAndSignAsync(origin, *certificate->Certificate, certificate->Origin, request.Hashes,
                               request.Documents, language, std::move(cancellationToken));
}

Protocol::SignResult
SigningService::ConfirmAndSignAsync(const Base::Text& origin, const Certificates::ICertificate& certificate,
                                    Certificates::CertificateOrigin certificateOrigin,
                                    const std::vector<ValidatedHash>& hashes, const std::vector<Base::Text>& documents,
                                    const Base::Text& language, std::stop_token cancellationToken) const {
    const Prompts::SignConfirmationRequest confirmation{
        origin, Certificates::CertificateFilter::SubjectDisplayName(&certificate),
        Certificates::CertificateFilter::IssuerDisplayName(&certificate), documents, language};
    const bool confirmed = Prompts::Interaction::RunAsync<bool>(
        [&](std::stop_token promptToken) { return prompts_->ConfirmSignAsync(confirmation, std::move(promptToken)); },
        interactionTimeout_, timeProvider_.get(), cancellationToken);
    if (!confirmed) {
        throw Base::PalloxException(Base::ErrorCodes::UserCancelled, "The user cancelled the signature.");
    }
    if (cancellationToken.stop_requested()) {
        throw Base::OperationCanceledException();
    }
    const auto activity = BeginActivity(origin, certificateOrigin, documents.size(), language);
    Protocol::SignResult result;
    try {
        result = Sign(certificate, hashes, *activity);
    } catch (...) {
        activity->Dispose();
        throw;
    }
    activity->Dispose();
    return result;
}

Protocol::SignResult SigningService::Sign(const Certificates::ICertificate& certificate,
                                          const std::vector<ValidatedHash>& hashes,
                                          Prompts::ISigningActivity& activity) {
    // The signing window is up by now: a prompt that the provider shows while the key opens belongs to it.
    const std::unique_ptr<Certificates::IPrivateKey> key = OpenKey(certificate, activity.PromptWindow());
    activity.AttachKey(*key);
    auto signatures =
        SignEachHash(hashes, [&key](const Sha256Hash& hash) { return HashSigning::SignSha256(*key, hash); });
    return {Protocol::SignatureAlgorithm::Default(), std::move(signatures)};
}

std::shared_ptr<Prompts::ISigningActivity>
SigningService::BeginActivity(const Base::Text& origin, Certificates::CertificateOrigin certificateOrigin,
                              std::size_t documentCount, const Base::Text& language) const {
    // A PKCS#12 key has no PIN prompt of its own, so it needs no window to parent one.
    if (certificateOrigin == Certificates::CertificateOrigin::File) {
        return Prompts::NoSigningActivity::Instance();
    }
    return prompts_->BeginSigningActivity({origin, static_cast<std::int32_t>(documentCount), language});
}

} // namespace Korvane::Pallox::Core::Signing
