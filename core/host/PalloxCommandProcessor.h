#pragma once

#include "core/base/Text.h"
#include "core/certificates/ICertificateSource.h"
#include "core/certificates/IPkcs12Platform.h"
#include "core/host/ICommandProcessor.h"
#include "core/host/OriginPolicy.h"
#include "core/host/PalloxOptions.h"
#include "core/host/RequestWorker.h"
#include "core/prompts/IUserPrompts.h"

#include <memory>
#include <optional>

namespace Korvane::Pallox::Core::Host {

class PalloxCommands;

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
    std::shared_ptr<PalloxCommands> commands_;
    std::unique_ptr<RequestWorker> worker_;
};

} // namespace Korvane::Pallox::Core::Host
