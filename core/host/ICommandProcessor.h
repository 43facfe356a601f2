#pragma once

#include "core/base/Completion.h"
#include "core/protocol/Frame.h"

#include <memory>
#include <stop_token>
#include <string>

namespace Korvane::Pallox::Core::Host {

// What the host loop needs from the command processor; the processor implements it, and host tests
// substitute their own to make the loop's rare paths happen.
class ICommandProcessor {
public:
    ICommandProcessor() = default;
    ICommandProcessor(const ICommandProcessor&) = delete;
    ICommandProcessor& operator=(const ICommandProcessor&) = delete;
    ICommandProcessor(ICommandProcessor&&) = delete;
    ICommandProcessor& operator=(ICommandProcessor&&) = delete;
    virtual ~ICommandProcessor() = default;

    // Starts handling one request and returns at once. The answer's bytes arrive through the completion;
    // it fails with OperationCanceledException only when the token was cancelled, and turns every other
    // failure into an error answer itself.
    [[nodiscard]] virtual Base::Completion<Protocol::Payload>
    HandleAsync(std::shared_ptr<const Protocol::Payload> payload, std::stop_token stopToken) = 0;

    // One diagnostic line through the processor's log sink.
    virtual void Log(const std::string& line) = 0;

    // Releases the connection's certificate session; called once, when nothing uses the processor any more.
    virtual void Dispose() = 0;
};

} // namespace Korvane::Pallox::Core::Host
