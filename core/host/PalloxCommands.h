#pragma once

#include "core/certificates/CertificateSession.h"
#include "core/certificates/ICertificateSource.h"
#include "core/certificates/IPkcs12Platform.h"
#include "core/host/OriginPolicy.h"
#include "core/host/PalloxOptions.h"
#include "core/prompts/IUserPrompts.h"
#include "core/protocol/Frame.h"
#include "core/protocol/Messages.h"
#include "core/signing/SigningService.h"

#include <memory>
#include <optional>
#include <stop_token>

namespace Korvane::Pallox::Core::Host {

// The four commands of one connection, over its certificate session. Handle turns one request into its
// answer; it fails only with the cancellation of its own token.
class PalloxCommands {
public:
    PalloxCommands(std::shared_ptr<const OriginPolicy> originPolicy,
                   std::shared_ptr<Certificates::ICertificateSource> certificateSource,
                   std::shared_ptr<Prompts::IUserPrompts> prompts,
                   std::shared_ptr<const Certificates::IPkcs12Platform> pkcs12Platform, PalloxOptions options);

    [[nodiscard]] Protocol::Payload Handle(const Protocol::Payload& payload, const std::stop_token& cancellationToken);

    [[nodiscard]] const PalloxOptions& Options() const noexcept { return options_; }
    void DisposeSession() noexcept { session_.Dispose(); }

private:
    [[nodiscard]] Protocol::Payload Dispatch(const Protocol::Payload& payload, const std::stop_token& cancellationToken,
                                             std::optional<Base::Text>& command);
    [[nodiscard]] Protocol::Payload ListCertificates(const Protocol::JsonElement& arguments);
    // Blocks until the user has picked a file and, where needed, typed its password.
    [[nodiscard]] Protocol::Payload OpenCertificateFileAsync(const Protocol::JsonElement& arguments,
                                                             const std::stop_token& cancellationToken);
    // Blocks until the user has answered the confirmation and the hashes are signed.
    [[nodiscard]] Protocol::Payload SignAsync(const Base::Text& origin, const Protocol::JsonElement& arguments,
                                              const std::stop_token& cancellationToken);

    Certificates::CertificateSession session_;
    std::shared_ptr<const OriginPolicy> originPolicy_;
    std::shared_ptr<Certificates::ICertificateSource> certificateSource_;
    std::shared_ptr<Prompts::IUserPrompts> prompts_;
    std::shared_ptr<const Certificates::IPkcs12Platform> pkcs12Platform_;
    PalloxOptions options_;
    Signing::SigningService signingService_;
};

} // namespace Korvane::Pallox::Core::Host
