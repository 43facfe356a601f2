#pragma once

#include "cli/ICliCertificatePlatform.h"
#include "cli/IConsole.h"
#include "cli/ITextWriter.h"
#include "core/base/Text.h"
#include "core/base/TimeProvider.h"
#include "core/certificates/ICertificate.h"
#include "core/json/JsonElement.h"
#include "remote/HttpTransport.h"
#include "remote/SignOptions.h"

#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

namespace Korvane::Pallox::Remote {

// What the sign command takes from its surroundings: the signer's certificates, the console that
// confirms, the HTTP stack, the clock and the environment.
struct SignCommandServices {
    Cli::ICliCertificatePlatform& Certificates;
    Cli::IConsole& Console;
    const IHttpTransportFactory& Transports;
    std::shared_ptr<Core::Base::TimeProvider> Clock;
    SignOptions::EnvironmentLookup Environment;
};

// The command line's sign command: one document of the web application signed end to end from the
// console with the user's own certificate.
class SignCommand {
public:
    // The options, the certificate and its acceptance, the two set-up lines, the API client and the
    // seven steps. Returns 0; every failure is raised to the dispatcher. The client is released before
    // the certificate, whatever the end.
    static int RunAsync(const std::vector<Core::Base::Text>& args, Cli::ITextWriter& out, std::stop_token stop,
                        const SignCommandServices& services);

    // The subject's e-mail name, as a list of none or one.
    [[nodiscard]] static std::vector<Core::Base::Text>
    CertificateEmails(const Core::Certificates::ICertificate& certificate);

    // A deep copy of the value, numbers as written; none for none.
    [[nodiscard]] static std::optional<Core::Json::JsonElement> CloneNode(const Core::Json::JsonElement* node);

    // The address used when neither the option nor the environment gives one: the development server.
    [[nodiscard]] static Core::Base::Text DefaultBaseAddress();
};

} // namespace Korvane::Pallox::Remote
