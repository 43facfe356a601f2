#include "registration/CliCommands.h"
#include "registration/windows/UserRegistry.h"

namespace Korvane::Pallox::Registration {

void CliCommands::ApplyRegistry(const RegistrationPlan& plan, bool uninstall, bool dryRun, Cli::ITextWriter& out) {
    for (const RegistryEntry& entry : plan.RegistryEntries) {
        // "registar" and "remover " have one length, so the keys line up.
        out.WriteLine((uninstall ? u"remover " : u"registar") + Text(u" HKCU\\") + entry.KeyPath);
        if (dryRun) {
            continue;
        }
        if (uninstall) {
            UserRegistry::DeleteKey(entry.KeyPath);
        } else {
            UserRegistry::SetDefaultValue(entry.KeyPath, entry.ManifestPath);
        }
    }
}

} // namespace Korvane::Pallox::Registration
