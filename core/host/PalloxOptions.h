#pragma once

#include "core/certificates/Pkcs12Limits.h"
#include "core/prompts/TimeProvider.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Korvane::Pallox::Core::Host {

// The command processor's settings.
struct PalloxOptions {
    using LogSink = std::function<void(const std::string& line)>;

    // The log goes to standard error; the PKCS#12 loader keeps its own limits.
    PalloxOptions(std::chrono::nanoseconds interactionTimeout, std::shared_ptr<Prompts::TimeProvider> timeProvider);

    // The time limit of each prompt: file picker, every password question and the signing confirmation.
    std::chrono::nanoseconds InteractionTimeout;
    // The current time for certificate checks, and the clock of the prompts' time limits.
    std::shared_ptr<Prompts::TimeProvider> TimeProvider;
    // None: the loader's defaults.
    std::optional<Certificates::Pkcs12Limits> Pkcs12Limits;
    LogSink Log;

    // The default time limit and the system clock; built once, on first use.
    [[nodiscard]] static const PalloxOptions& Default();
};

// Writes "korvane-pallox: " + line as one line on standard error, in a single write.
void WriteDiagnosticLine(const std::string& line);

} // namespace Korvane::Pallox::Core::Host
