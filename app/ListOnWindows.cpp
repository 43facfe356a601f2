/*
 * Runs the list command on Windows by handing the overload that does the work a certificate
 * platform and the current time.
 */
#include "app/CliCommands.h"
#include "app/cli/windows/WindowsCliCertificatePlatform.h"

namespace Korvane::Pallox::Cli {

int CliCommands::List(const std::vector<Core::Protocol::Text>& args, ITextWriter& out) {
    WindowsCliCertificatePlatform platform;
    return List(args, out, platform, std::chrono::system_clock::now());
}

} // namespace Korvane::Pallox::Cli
