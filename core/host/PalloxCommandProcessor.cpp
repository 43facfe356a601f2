#include "core/host/PalloxCommandProcessor.h"

#include "core/base/ArgumentErrors.h"
#include "core/host/PalloxCommands.h"
#include "core/host/ProtocolAnswers.h"

#include <functional>
#include <memory>
#include <utility>
#include <variant>

namespace Korvane::Pallox::Core::Host {

PalloxCommandProcessor::PalloxCommandProcessor(std::shared_ptr<const OriginPolicy> originPolicy,
                                               std::shared_ptr<Certificates::ICertificateSource> certificateSource,
                                               std::shared_ptr<Prompts::IUserPrompts> prompts,
                                               std::shared_ptr<const Certificates::IPkcs12Platform> pkcs12Platform,
                                               const std::optional<PalloxOptions>& options) {
    if (!originPolicy) {
        throw Base::ArgumentNullException("originPolicy");
    }
    if (!certificateSource) {
        throw Base::ArgumentNullException("certificateSource");
    }
    if (!prompts) {
        throw Base::ArgumentNullException("prompts");
    }
    if (!pkcs12Platform) {
        throw Base::ArgumentNullException("pkcs12Platform");
    }
    commands_ =
        std::make_shared<PalloxCommands>(std::move(originPolicy), std::move(certificateSource), std::move(prompts),
                                         std::move(pkcs12Platform), options.value_or(PalloxOptions::Default()));
}

Base::Completion<Protocol::Payload>
PalloxCommandProcessor::HandleAsync(std::shared_ptr<const Protocol::Payload> payload, std::stop_token stopToken) {
    if (!payload) {
        throw Base::ArgumentNullException("payload");
    }
    auto routed = commands_->Route(*payload, stopToken);
    if (auto* answer = std::get_if<Protocol::Payload>(&routed)) {
        // Nothing to wait for: answered on the caller's thread, without a hand-off to the worker and back.
        return Base::Completion<Protocol::Payload>::FromResult(std::move(*answer));
    }
    // Shared, so that handing the request to a second worker copies no arguments.
    const auto waiting = std::make_shared<const WaitingCommand>(std::get<WaitingCommand>(std::move(routed)));
    const std::function<Protocol::Payload()> request = [commands = commands_, waiting,
                                                        stopToken = std::move(stopToken)] {
        return commands->Run(*waiting, stopToken);
    };
    if (worker_) {
        if (auto answer = worker_->TryRun(request)) {
            return *std::move(answer);
        }
    }
    // The first waiting command, or the worker is still on one its caller gave up on: that one goes on alone
    // there, and this one is served at once on a fresh worker.
    worker_ = std::make_unique<RequestWorker>();
    return worker_->TryRun(request).value();
}

void PalloxCommandProcessor::Log(const std::string& line) {
    if (const auto& sink = commands_->Options().Log) {
        sink(line);
    }
}

void PalloxCommandProcessor::Dispose() {
    commands_->DisposeSession();
}

Protocol::Payload PalloxCommandProcessor::StatusResponse() {
    return ProtocolAnswers::StatusResponse();
}

Protocol::Payload PalloxCommandProcessor::ErrorResponseBytes(const Base::Text& code, const Base::Text& message) {
    return ProtocolAnswers::ErrorResponseBytes(code, message);
}

} // namespace Korvane::Pallox::Core::Host
