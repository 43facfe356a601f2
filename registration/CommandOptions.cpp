/*
 * Collects the extension ids from the parsed options and words argument errors for the user. The
 * id lists go on to the manifest builders, which run inside the header's error-translating
 * template.
 */
#include "registration/CommandOptions.h"

#include "RegistrationConfig.h"
#include "cli/BuildInfo.h"

namespace Korvane::Pallox::Registration {

std::vector<CommandOptions::Text> CommandOptions::ChromiumExtensionIds(const Cli::CliArgs& args) {
    std::vector<Text> extraIds = args.AllValues(u"chrome-extension-id");
    for (Text& id : args.AllValues(u"edge-extension-id")) {
        extraIds.push_back(std::move(id));
    }
    return Cli::BuildInfo::ResolveChromiumExtensionIds(extraIds);
}

std::vector<CommandOptions::Text> CommandOptions::FirefoxExtensionIds(const Cli::CliArgs& args) {
    std::vector<Text> ids{Text(BuildConfig::FirefoxExtensionId)};
    // Repeats stay in this list: passing the build's own id again gives two entries here, though
    // the written manifest names it once.
    for (Text& id : args.AllValues(u"firefox-extension-id")) {
        ids.push_back(std::move(id));
    }
    return ids;
}

std::string CommandOptions::UsageMessage(const Core::Base::ArgumentException& error) {
    return std::string(error.what()) + " (parâmetro: " + error.ParamName() + ")";
}

} // namespace Korvane::Pallox::Registration
