/*
 * Answers the requests of one connection in two stages. Route runs on the caller's thread: it
 * reads the head, checks the origin and either produces the answer or returns a WaitingCommand.
 * HandleAsync passes such a command to a RequestWorker, where Run carries it out. Both stages send
 * their exceptions through AnswerToFailure, which turns them into error answers unless the request
 * itself was cancelled. The stages share the Connection, which holds the session, the services and
 * the options.
 */
#include "core/host/PalloxCommandProcessor.h"

#include "core/base/ArgumentErrors.h"
#include "core/base/PalloxException.h"
#include "core/host/LanguageCode.h"
#include "core/host/RequestFailure.h"
#include "core/protocol/JsonMessageReader.h"
#include "core/protocol/JsonMessageWriter.h"
#include "core/protocol/PalloxProtocol.h"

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
    // The parameters are moved from here, so the null checks have to come first.
    connection_ =
        std::make_shared<Connection>(std::move(originPolicy), std::move(certificateSource), std::move(prompts),
                                     std::move(pkcs12Platform), options.value_or(PalloxOptions::Default()));
}

// Signer is built from the members, since the parameters have been moved from by then. Members are
// initialised in the order the class declares them, so Signer must stay declared after UserPrompts
// and Options.
PalloxCommandProcessor::Connection::Connection(std::shared_ptr<const OriginPolicy> policy,
                                               std::shared_ptr<Certificates::ICertificateSource> certificateSource,
                                               std::shared_ptr<Prompts::IUserPrompts> prompts,
                                               std::shared_ptr<const Certificates::IPkcs12Platform> pkcs12Platform,
                                               PalloxOptions options)
    : Policy(std::move(policy)), CertificateSource(std::move(certificateSource)), UserPrompts(std::move(prompts)),
      Pkcs12Platform(std::move(pkcs12Platform)), Options(std::move(options)),
      Signer(UserPrompts, Options.InteractionTimeout, Options.TimeProvider) {}

Base::Completion<Protocol::Payload>
PalloxCommandProcessor::HandleAsync(std::shared_ptr<const Protocol::Payload> payload, std::stop_token stopToken) {
    // A null payload is the caller's mistake and is thrown directly, not turned into an error
    // answer.
    if (!payload) {
        throw Base::ArgumentNullException("payload");
    }
    auto routed = Route(*connection_, *payload, stopToken);
    if (auto* answer = std::get_if<Protocol::Payload>(&routed)) {
        // Nothing to wait for: answered on the caller's thread, without a hand-off to the worker and back.
        return Base::Completion<Protocol::Payload>::FromResult(std::move(*answer));
    }
    // Shared, so that handing the request to a second worker copies no arguments.
    const auto waiting = std::make_shared<const WaitingCommand>(std::get<WaitingCommand>(std::move(routed)));
    // Captures the shared connection and not this, so the command touches no member of the
    // processor. The function is kept as a named object because it may be offered twice, to the
    // current worker and then to a new one.
    const std::function<Protocol::Payload()> request = [connection = connection_, waiting,
                                                        stopToken = std::move(stopToken)] {
        return Run(*connection, *waiting, stopToken);
    };
    // TryRun gives an empty result when the worker is still busy. worker_ has no lock, so calls to
    // HandleAsync must not overlap.
    if (worker_) {
        if (auto answer = worker_->TryRun(request)) {
            return *std::move(answer);
        }
    }
    // The first waiting command, or the worker is still on one its caller gave up on: that one goes on alone
    // there, and this one is served at once on a fresh worker.
    worker_ = std::make_unique<RequestWorker>();
    // Relies on a new worker accepting its first request; an empty result would throw
    // std::bad_optional_access.
    return worker_->TryRun(request).value();
}

void PalloxCommandProcessor::Log(const std::string& line) {
    // Without a sink the line is dropped.
    if (const auto& sink = connection_->Options.Log) {
        sink(line);
    }
}

void PalloxCommandProcessor::Dispose() {
    // Ends the session but keeps the Connection, which a command on the worker may still be using.
    connection_->Session.Dispose();
}

Protocol::Payload PalloxCommandProcessor::StatusResponse() {
    return Protocol::WriteJson(
        Protocol::StatusResult{Protocol::PalloxProtocol::Version(), Base::Text(Protocol::PalloxProtocol::ProtocolId)});
}

Protocol::Payload PalloxCommandProcessor::ErrorResponseBytes(const Base::Text& code, const Base::Text& message) {
    return Protocol::WriteJson(Protocol::ErrorResponse{Protocol::ErrorBody{code, message}});
}

PalloxCommandProcessor::Routed PalloxCommandProcessor::Route(Connection& connection, const Protocol::Payload& payload,
                                                             const std::stop_token& cancellationToken) {
    // Declared outside the try so that the handler can see it. It stays empty until the origin is
    // admitted: an unreadable or refused request is reported without a command, an unknown command
    // with its name.
    std::optional<Base::Text> command;
    try {
        RequestHead head = ReadRequestHead(payload);
        connection.Policy->EnsureAllowed(head.Origin);
        // Copied before the head is moved into Choose, which may still throw.
        command = head.Command;
        return Choose(std::move(head));
    } catch (...) {
        return AnswerToFailure(connection, command, cancellationToken);
    }
}

// The status needs nothing but its arguments; the other commands reach the store or the user.
PalloxCommandProcessor::Routed PalloxCommandProcessor::Choose(RequestHead head) {
    using Name = WaitingCommand::Name;
    // The parsed arguments are not used, but the parsing must stay: it makes a status request with
    // missing arguments or a bad language fail. Command names match exactly, so "Status" is
    // unknown.
    if (head.Command == u"status") {
        (void)ParseCommonArguments(head.Arguments);
        return StatusResponse();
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
    // Caught in Route, which makes it an error answer.
    throw Base::PalloxException::InvalidArgument("Unknown command.");
}

Protocol::Payload PalloxCommandProcessor::Run(Connection& connection, const WaitingCommand& waiting,
                                              const std::stop_token& cancellationToken) {
    try {
        const Protocol::JsonElement& arguments = waiting.Head.Arguments;
        switch (waiting.Command) {
        case WaitingCommand::Name::ListCertificates:
            return ListCertificates(connection, arguments);
        case WaitingCommand::Name::OpenCertificateFile:
            return OpenCertificateFileAsync(connection, arguments, cancellationToken);
        // Leaves the switch for the return below, so that the function returns a value on every
        // path.
        case WaitingCommand::Name::Sign:
            break;
        }
        // Dereferencing the origin is valid because EnsureAllowed refuses a request without one,
        // so none gets this far.
        return SignAsync(connection, *waiting.Head.Origin, arguments, cancellationToken);
    } catch (...) {
        return AnswerToFailure(connection, waiting.Head.Command, cancellationToken);
    }
}

Protocol::Payload PalloxCommandProcessor::AnswerToFailure(const Connection& connection,
                                                          const std::optional<Base::Text>& command,
                                                          const std::stop_token& cancellationToken) {
    // Works only while a catch block is active, since it asks for the current exception. The token
    // is read at this moment, to tell the request's own cancellation from other failures.
    const auto error =
        ErrorForFailure(std::current_exception(), command, cancellationToken.stop_requested(), connection.Options.Log);
    if (!error) {
        // No error means the request was cancelled. The bare throw passes on the same exception,
        // and would end the program if called outside a handler.
        throw;
    }
    return ErrorResponseBytes(error->Code.value_or(u""), error->Message.value_or(u""));
}

Protocol::CommonArguments PalloxCommandProcessor::ParseCommonArguments(const Protocol::JsonElement& arguments) {
    // An empty result means that the request carried no arguments, which is refused rather than
    // replaced by defaults.
    auto common = Protocol::ReadCommonArguments(arguments);
    if (!common) {
        throw Base::PalloxException::InvalidArgument("arguments are required.");
    }
    (void)NormalizeLang(common->Lang);
    // The normalised language is discarded, so the caller gets Lang as it was sent. The explicit
    // move is needed because returning *common would copy it.
    return std::move(*common);
}

} // namespace Korvane::Pallox::Core::Host
