#pragma once

#include "core/base/TimeProvider.h"
#include "core/certificates/Pkcs12Limits.h"
#include "core/host/DiagnosticSink.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace Korvane::Pallox::Core::Host {

// The command processor's settings. Equal when the time limits, the limits and the sinks are equal and the
// clock is the same object.
struct PalloxOptions {
    using LogSink = DiagnosticSink;

    // The log goes to standard error; the PKCS#12 loader keeps its own limits.
    PalloxOptions(std::chrono::nanoseconds interactionTimeout, std::shared_ptr<Base::TimeProvider> timeProvider);

    // The time limit of each prompt: file picker, every password question and the signing confirmation.
    std::chrono::nanoseconds InteractionTimeout;
    // The current time for certificate checks, and the clock of the prompts' time limits.
    std::shared_ptr<Base::TimeProvider> TimeProvider;
    // None: the loader's defaults.
    std::optional<Certificates::Pkcs12Limits> Pkcs12Limits;
    LogSink Log;

    friend bool operator==(const PalloxOptions&, const PalloxOptions&) = default;

    // The default time limit and the system clock; built once, on first use.
    [[nodiscard]] static const PalloxOptions& Default();
};

// Writes "korvane-pallox: " + line as one line on standard error, in a single write.
void WriteDiagnosticLine(const std::string& line);

} // namespace Korvane::Pallox::Core::Host
