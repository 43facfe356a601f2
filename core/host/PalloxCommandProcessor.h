#pragma once

#include "core/base/Text.h"
#include "core/certificates/CertificateSession.h"
#include "core/certificates/ICertificateSource.h"
#include "core/certificates/IPkcs12Platform.h"
#include "core/host/ICommandProcessor.h"
#include "core/host/OriginPolicy.h"
#include "core/host/PalloxOptions.h"
#include "core/host/RequestHead.h"
#include "core/host/RequestWorker.h"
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

// Turns each request of one connection into its answer, every failure into an error answer. Owns the
// connection's certificate session: its ids stay valid until Dispose.
class PalloxCommandProcessor final : public ICommandProcessor {
public:
    // Argument-null errors naming "originPolicy", "certificateSource", "prompts" and "pkcs12Platform", in
    // that order; no options means Default. The PKCS#12 platform opens the files the user picks.
    PalloxCommandProcessor(std::shared_ptr<const OriginPolicy> originPolicy,
                           std::shared_ptr<Certificates::ICertificateSource> certificateSource,
                           std::shared_ptr<Prompts::IUserPrompts> prompts,
                           std::shared_ptr<const Certificates::IPkcs12Platform> pkcs12Platform,
                           const std::optional<PalloxOptions>& options = std::nullopt);

    // A request that needs nothing but its own bytes (the status, a refusal before its command runs) is
    // answered here, on the caller's thread. A command that reaches the store or the user runs on the
    // processor's request worker and keeps what it uses alive even if the processor goes; a command still
    // running from before, which its caller gave up on, is left to finish alone.
    [[nodiscard]] Base::Completion<Protocol::Payload> HandleAsync(std::shared_ptr<const Protocol::Payload> payload,
                                                                  std::stop_token stopToken) override;
    void Log(const std::string& line) override;
    void Dispose() override;

    // The status answer, also the host's first message unasked.
    [[nodiscard]] static Protocol::Payload StatusResponse();
    [[nodiscard]] static Protocol::Payload ErrorResponseBytes(const Base::Text& code, const Base::Text& message);

private:
    // What the commands of one connection work on. Shared with a command running on the worker, so that it
    // outlives the processor when its caller has gone.
    struct Connection {
        Connection(std::shared_ptr<const OriginPolicy> policy,
                   std::shared_ptr<Certificates::ICertificateSource> certificateSource,
                   std::shared_ptr<Prompts::IUserPrompts> prompts,
                   std::shared_ptr<const Certificates::IPkcs12Platform> pkcs12Platform, PalloxOptions options);

        Certificates::CertificateSession Session;
        std::shared_ptr<const OriginPolicy> Policy;
        std::shared_ptr<Certificates::ICertificateSource> CertificateSource;
        std::shared_ptr<Prompts::IUserPrompts> UserPrompts;
        std::shared_ptr<const Certificates::IPkcs12Platform> Pkcs12Platform;
        PalloxOptions Options;
        Signing::SigningService Signer;
    };

    // A request that Route admitted, whose command reaches the store or the user.
    struct WaitingCommand {
        enum class Name : std::uint8_t { ListCertificates, OpenCertificateFile, Sign };
        Name Command;
        RequestHead Head;
    };

    // The answer itself, or the command still to run.
    using Routed = std::variant<Protocol::Payload, WaitingCommand>;

    // Reads the request's head, admits its origin and chooses its command. The status, and every refusal up to
    // the choice, are answered here: none of them waits for anything.
    [[nodiscard]] static Routed Route(Connection& connection, const Protocol::Payload& payload,
                                      const std::stop_token& cancellationToken);
    [[nodiscard]] static Routed Choose(RequestHead head);
    // Runs a command that Route chose; fails only with the cancellation of its own token.
    [[nodiscard]] static Protocol::Payload Run(Connection& connection, const WaitingCommand& waiting,
                                               const std::stop_token& cancellationToken);
    // Inside a handler: the error answer of the failure being handled, or that failure again when it is the
    // cancellation of the request's own token.
    [[nodiscard]] static Protocol::Payload AnswerToFailure(const Connection& connection,
                                                           const std::optional<Base::Text>& command,
                                                           const std::stop_token& cancellationToken);

    // The arguments of "status", "list-certificates" and "open-certificate-file", their language checked.
    [[nodiscard]] static Protocol::CommonArguments ParseCommonArguments(const Protocol::JsonElement& arguments);
    [[nodiscard]] static Protocol::Payload ListCertificates(Connection& connection,
                                                            const Protocol::JsonElement& arguments);
    // Blocks until the user has picked a file and, where needed, typed its password.
    [[nodiscard]] static Protocol::Payload OpenCertificateFileAsync(Connection& connection,
                                                                    const Protocol::JsonElement& arguments,
                                                                    const std::stop_token& cancellationToken);
    // Blocks until the user has answered the confirmation and the hashes are signed.
    [[nodiscard]] static Protocol::Payload SignAsync(Connection& connection, const Base::Text& origin,
                                                     const Protocol::JsonElement& arguments,
                                                     const std::stop_token& cancellationToken);

    std::shared_ptr<Connection> connection_;
    std::unique_ptr<RequestWorker> worker_;
};

} // namespace Korvane::Pallox::Core::Host
