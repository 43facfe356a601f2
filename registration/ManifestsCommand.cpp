/*
 * Runs the manifests command: parse the options, build the texts in memory, then write them to the
 * --out folder. Usage errors are raised before the disk is touched, so a bad id or a missing
 * option leaves no folder behind. A write failure stops the loop and keeps the files already
 * written.
 */
#include "cli/CliArgs.h"
#include "cli/CliUsageException.h"
#include "registration/CliCommands.h"
#include "registration/CommandOptions.h"
#include "registration/GeneratedFiles.h"
#include "registration/InstallerFiles.h"
#include "registration/PlatformPaths.h"

namespace Korvane::Pallox::Registration {

int CliCommands::Manifests(const std::vector<Text>& args, Cli::ITextWriter& out) {
    // The empty list means that no option without a value is accepted, so --dry-run is refused
    // here as unknown.
    const Cli::CliArgs options = Cli::CliArgs::ParseArgs(
        args, {}, {u"out", u"chrome-extension-id", u"edge-extension-id", u"firefox-extension-id"});
    const std::optional<Text> folder = options.Value(u"out");
    if (!folder) {
        throw Cli::CliUsageException("indique --out PASTA");
    }
    const std::vector<Text> chromiumIds = CommandOptions::ChromiumExtensionIds(options);
    const std::vector<Text> firefoxIds = CommandOptions::FirefoxExtensionIds(options);
    const std::vector<InstallerFile> files = CommandOptions::ReportingArgumentErrorsAsUsage(
        [&] { return InstallerFiles::BuildInstallerFiles(chromiumIds, firefoxIds); });

    GeneratedFiles::CreateFolder(*folder);
    for (const InstallerFile& file : files) {
        // The folder as given: a relative one stays relative in the printed paths.
        const Text path = PlatformPaths::Join(BuildPlatform, *folder, {file.FileName});
        GeneratedFiles::Write(path, file.Content);
        // Printed after the write, so a printed line means that the file is in place.
        out.WriteLine(u"escrever " + path);
    }
    return 0;
}

} // namespace Korvane::Pallox::Registration
