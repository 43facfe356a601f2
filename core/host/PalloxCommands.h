#pragma once

#include "core/certificates/CertificateSession.h"
#include "core/certificates/ICertificateSource.h"
#include "core/certificates/IPkcs12Platform.h"
#include "core/host/OriginPolicy.h"
#include "core/host/PalloxOptions.h"
#include "core/host/RequestHead.h"
#include "core/prompts/IUserPrompts.h"
#include "core/protocol/Frame.h"
#include "core/protocol/Messages.h"
#include "core/signing/SigningService.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <variant>

namespace Korvane::Pallox::Core::Host {

// A request that Route admitted, whose command reaches the store or the user.
struct WaitingCommand {
    enum class Name : std::uint8_t { ListCertificates, OpenCertificateFile, Sign };
    Name Command;
    RequestHead Head;
};

// The four commands of one connection, over its certificate session. A request is answered in two steps:
// Route, which needs nothing but the request's bytes, and Run, for a command that may wait.
class PalloxCommands {
public:
    // The answer itself, or the command still to run.
    using Routed = std::variant<Protocol::Payload, WaitingCommand>;

    PalloxCommands(std::shared_ptr<const OriginPolicy> originPolicy,
                   std::shared_ptr<Certificates::ICertificateSource> certificateSource,
                   std::shared_ptr<Prompts::IUserPrompts> prompts,
                   std::shared_ptr<const Certificates::IPkcs12Platform> pkcs12Platform, PalloxOptions options);

    // Reads the request's head, admits its origin and chooses its command. The status, and every refusal up to
    // the choice, are answered here: none of them waits for anything.
    [[nodiscard]] Routed Route(const Protocol::Payload& payload, const std::stop_token& cancellationToken);
    // Runs a command that Route chose; fails only with the cancellation of its own token.
    [[nodiscard]] Protocol::Payload Run(const WaitingCommand& waiting, const std::stop_token& cancellationToken);

    [[nodiscard]] const PalloxOptions& Options() const noexcept { return options_; }
    void DisposeSession() noexcept { session_.Dispose(); }

private:
    [[nodiscard]] Protocol::Payload Dispatch(const WaitingCommand& waiting, const std::stop_token& cancellationToken);
    // Inside a handler: the error answer of the failure being handled, or that failure again when it is the
    // cancellation of the request's own token.
    [[nodiscard]] Protocol::Payload AnswerToFailure(const std::optional<Base::Text>& command,
                                                    const std::stop_token& cancellationToken) const;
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
