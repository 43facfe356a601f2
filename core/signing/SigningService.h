#pragma once

#include "core/base/Text.h"
#include "core/base/TimeProvider.h"
#include "core/certificates/CertificateOrigin.h"
#include "core/certificates/ICertificate.h"
#include "core/certificates/SessionCertificate.h"
#include "core/prompts/ISigningActivity.h"
#include "core/prompts/IUserPrompts.h"
#include "core/protocol/Messages.h"
#include "core/signing/ValidatedSignRequest.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <stop_token>
#include <vector>

namespace Korvane::Pallox::Core::Signing {

// One validated request signed with one certificate: the user's confirmation, then every hash in order
// under the signing activity. The first failure ends it without any partial result.
class SigningService {
public:
    // Argument-null errors naming "prompts" and "timeProvider".
    SigningService(std::shared_ptr<Prompts::IUserPrompts> prompts, std::chrono::nanoseconds interactionTimeout,
                   std::shared_ptr<Base::TimeProvider> timeProvider);

    // Blocks until the confirmation is answered and the hashes are signed. The time limit and the token
    // bound the confirmation only: once signing has begun, a PIN prompt of the key's provider is waited
    // for. A null certificate is an argument-null error naming "certificate".
    [[nodiscard]] Protocol::SignResult ConfirmAndSignAsync(
        const Base::Text& origin, const std::shared_ptr<const Certificates::SessionCertificate>& certificate,
        const ValidatedSignRequest& request, const Base::Text& language, std::stop_token cancellationToken) const;

    // The same for hashes already checked, signed with a certificate the caller holds: the host's session
    // entry, or the remote sign command's signer.
    [[nodiscard]] Protocol::SignResult
    ConfirmAndSignAsync(const Base::Text& origin, const Certificates::ICertificate& certificate,
                        Certificates::CertificateOrigin certificateOrigin, const std::vector<ValidatedHash>& hashes,
                        const std::vector<Base::Text>& documents, const Base::Text& language,
                        std::stop_token cancellationToken) const;

    // The step after the confirmation: opens the key with the activity's window as its prompts' owner, binds
    // it to the activity and signs every hash.
    [[nodiscard]] static Protocol::SignResult Sign(const Certificates::ICertificate& certificate,
                                                   const std::vector<ValidatedHash>& hashes,
                                                   Prompts::ISigningActivity& activity);

private:
    [[nodiscard]] std::shared_ptr<Prompts::ISigningActivity>
    BeginActivity(const Base::Text& origin, Certificates::CertificateOrigin certificateOrigin,
                  std::size_t documentCount, const Base::Text& language) const;

    std::shared_ptr<Prompts::IUserPrompts> prompts_;
    std::chrono::nanoseconds interactionTimeout_;
    std::shared_ptr<Base::TimeProvider> timeProvider_;
};

} // namespace Korvane::Pallox::Core::Signing
