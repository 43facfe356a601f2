#pragma once

#include "cli/ICliCertificatePlatform.h"
#include "cli/ITextWriter.h"
#include "core/base/Text.h"
#include "core/certificates/CertificateRejection.h"
#include "core/certificates/ICertificate.h"

#include <chrono>
#include <vector>

// The executable's own commands. Each takes the arguments after the command word and standard output,
// and returns the exit code; errors reach the dispatcher, which reports them.
namespace Korvane::Pallox::App::CliCommands {

// list: the certificates of the user's personal store that the host would offer (every one with --all,
// with its refusal), or the signing certificate of the --p12 file, judged at the system clock's time.
// Windows only.
int List(const std::vector<Core::Base::Text>& args, Cli::ITextWriter& out);
// The same over the given platform, every certificate judged at now.
int List(const std::vector<Core::Base::Text>& args, Cli::ITextWriter& out, Cli::ICliCertificatePlatform& platform,
         std::chrono::system_clock::time_point now);

// One line for the certificate and its verdict; nothing for a refused one unless showRejected.
void DescribeCertificate(const Core::Certificates::ICertificate& certificate,
                         Core::Certificates::CertificateRejection rejection, bool showRejected, Cli::ITextWriter& out);

} // namespace Korvane::Pallox::App::CliCommands
