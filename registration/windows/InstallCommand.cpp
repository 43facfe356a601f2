#include "cli/CliArgs.h"
#include "cli/CliUsageException.h"
#include "registration/CliCommands.h"
#include "registration/CommandOptions.h"
#include "registration/GeneratedFiles.h"
#include "registration/NativeHostRegistration.h"
#include "registration/windows/SystemPaths.h"

namespace Korvane::Pallox::Registration {

namespace {

// The last --host-path, or the running executable, made absolute against the current folder.
Text HostPath(const Cli::CliArgs& options) {
    const std::optional<Text> given = options.Value(u"host-path");
    const std::optional<Text> path = given ? given : SystemPaths::RunningExecutable();
    if (!path) {
        throw Cli::CliUsageException("não foi possível determinar o caminho do executável; use --host-path");
    }
    std::optional<Text> absolute = SystemPaths::Absolute(*path);
    if (!absolute) {
        throw Cli::CliUsageException("--host-path não é um caminho válido: " + Core::Base::Utf8FromUtf16(*path));
    }
    return std::move(*absolute);
}

void ApplyFiles(const RegistrationPlan& plan, bool uninstall, bool dryRun, Cli::ITextWriter& out) {
    for (const ManifestFile& file : plan.Files) {
        // Each line goes out before its action, so after a failure the last line names it.
        out.WriteLine((uninstall ? u"remover  " : u"escrever ") + file.Path);
        if (dryRun) {
            continue;
        }
        if (uninstall) {
            GeneratedFiles::DeleteIfPresent(file.Path);
        } else {
            GeneratedFiles::CreateParentFolder(file.Path);
            GeneratedFiles::Write(file.Path, file.Json);
        }
    }
}

} // namespace

int CliCommands::Install(const std::vector<Text>& args, Cli::ITextWriter& out, bool uninstall) {
    const Cli::CliArgs options = Cli::CliArgs::ParseArgs(
        args, {u"dry-run"}, {u"chrome-extension-id", u"edge-extension-id", u"firefox-extension-id", u"host-path"});
    const Text hostPath = HostPath(options);
    const std::vector<Text> chromiumIds = CommandOptions::ChromiumExtensionIds(options);
    const std::vector<Text> firefoxIds = CommandOptions::FirefoxExtensionIds(options);
    const RegistrationPlan plan = CommandOptions::ReportingArgumentErrorsAsUsage([&] {
        return NativeHostRegistration::BuildPlan(HostPlatform::Windows, SystemPaths::ProfileFolder(),
                                                 SystemPaths::LocalAppDataFolder(), hostPath, chromiumIds, firefoxIds);
    });
    const bool dryRun = options.HasFlag(u"dry-run");

    ApplyFiles(plan, uninstall, dryRun, out);
    ApplyRegistry(plan, uninstall, dryRun, out);
    if (uninstall) {
        out.WriteLine(u"Host removido.");
    } else {
        out.WriteLine(Text(u"Host ").append(NativeHostRegistration::HostName).append(u" registado para ") + hostPath +
                      u".");
    }
    return 0;
}

} // namespace Korvane::Pallox::Registration
