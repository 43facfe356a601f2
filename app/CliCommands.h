#pragma once

#include "app/cli/ICliCertificatePlatform.h"
#include "app/cli/ITextWriter.h"
#include "core/certificates/CertificateRejection.h"
#include "core/certificates/ICertificate.h"
#include "core/protocol/Text.h"

#include <chrono>
#include <vector>

namespace Korvane::Pallox::Cli {

// The executable's own commands. Each takes the arguments after the command word and standard output,
// and returns the exit code; errors reach the dispatcher, which reports them.
class CliCommands {
public:
    // list: the certificates of the user's personal store that the host would offer (every one with --all,
    // with its refusal), or the signing certificate of the --p12 file, judged at the system clock's time.
    // Windows only.
    static int List(const std::vector<Core::Protocol::Text>& args, ITextWriter& out);
    // The same over the given platform, every certificate judged at now.
    static int List(const std::vector<Core::Protocol::Text>& args, ITextWriter& out, ICliCertificatePlatform& platform,
                    std::chrono::system_clock::time_point now);

    // One line for the certificate and its verdict; nothing for a refused one unless showRejected.
    static void DescribeCertificate(const Core::Certificates::ICertificate& certificate,
                                    Core::Certificates::CertificateRejection rejection, bool showRejected,
                                    ITextWriter& out);
};

} // namespace Korvane::Pallox::Cli
