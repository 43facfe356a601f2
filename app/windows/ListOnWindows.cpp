/*
 * Runs the list command with the Windows certificate platform and the current system time as its
 * inputs.
 */
#include "app/CliCommands.h"
#include "cli/windows/WindowsCliCertificatePlatform.h"

namespace Korvane::Pallox::App {

int CliCommands::List(const std::vector<Core::Base::Text>& args, Cli::ITextWriter& out) {
    Cli::WindowsCliCertificatePlatform platform;
    return List(args, out, platform, std::chrono::system_clock::now());
}

} // namespace Korvane::Pallox::App
