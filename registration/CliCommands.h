#pragma once

#include "cli/ITextWriter.h"
#include "registration/RegistrationRecords.h"

#include <vector>

namespace Korvane::Pallox::Registration {

// The registration commands of the command line. Each takes the arguments after the command word and
// standard output, and returns the exit code. Usage errors are Cli::CliUsageException; file and registry
// failures are Core::Base::IOException, raised after the line that names the failed action.
class CliCommands {
public:
    // install (uninstall false) and uninstall (true): the host's manifests in the user's local
    // application data and its keys below HKEY_CURRENT_USER, one printed line per action. Windows only.
    static int Install(const std::vector<Text>& args, Cli::ITextWriter& out, bool uninstall);

    // The registry half of install and uninstall: sets or deletes each entry's key, or only prints the
    // lines on a dry run. Windows only.
    static void ApplyRegistry(const RegistrationPlan& plan, bool uninstall, bool dryRun, Cli::ITextWriter& out);

    // manifests: the installer's four inputs written into the --out folder.
    static int Manifests(const std::vector<Text>& args, Cli::ITextWriter& out);
};

} // namespace Korvane::Pallox::Registration
