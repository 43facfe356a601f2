#pragma once

#include "cli/ITextWriter.h"
#include "registration/RegistrationRecords.h"

#include <vector>

// The registration commands of the command line. Each takes the arguments after the command word and
// standard output, and returns the exit code. Usage errors are Cli::CliUsageException; file and registry
// failures are Core::Base::IOException, raised after the line that names the failed action.
namespace Korvane::Pallox::Registration::CliCommands {

// install (uninstall false) and uninstall (true): the host's manifests in the user's local
// application data and its keys below HKEY_CURRENT_USER, one printed line per action. Windows only.
int Install(const std::vector<Text>& args, Cli::ITextWriter& out, bool uninstall);

// The registry half of install and uninstall: sets or deletes each entry's key, or only prints the
// lines on a dry run. Windows only.
void ApplyRegistry(const RegistrationPlan& plan, bool uninstall, bool dryRun, Cli::ITextWriter& out);

// manifests: the installer's four inputs written into the --out folder.
int Manifests(const std::vector<Text>& args, Cli::ITextWriter& out);

} // namespace Korvane::Pallox::Registration::CliCommands
