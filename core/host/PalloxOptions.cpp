/*
 * Builds the command processor's settings, with a log sink that writes to standard error unless
 * the caller replaces it.
 */
#include "core/host/PalloxOptions.h"

#include "core/base/SystemTimeProvider.h"
#include "core/protocol/PalloxProtocol.h"

#include <cstdio>

namespace Korvane::Pallox::Core::Host {

PalloxOptions::PalloxOptions(std::chrono::nanoseconds interactionTimeout,
                             std::shared_ptr<Base::TimeProvider> timeProvider)
    : InteractionTimeout(interactionTimeout), TimeProvider(std::move(timeProvider)), Log(WriteDiagnosticLine) {}

const PalloxOptions& PalloxOptions::Default() {
    static const PalloxOptions instance(Protocol::PalloxProtocol::DefaultInteractionTimeout,
                                        Base::SystemTimeProvider::Shared());
    return instance;
}

void WriteDiagnosticLine(const std::string& line) {
    // The line is joined in memory first so that one fwrite carries all of it; written in pieces,
    // lines from two threads could mix.
    const std::string whole = "korvane-pallox: " + line + "\n";
    std::fwrite(whole.data(), 1, whole.size(), stderr);
    std::fflush(stderr);
}

} // namespace Korvane::Pallox::Core::Host
