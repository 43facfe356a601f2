#pragma once

#include "cli/CliArgs.h"
#include "cli/CliUsageException.h"
#include "core/base/ArgumentErrors.h"

#include <exception>
#include <utility>

// What the install, uninstall and manifests commands read from their options alike.
namespace Korvane::Pallox::Registration::CommandOptions {

using Text = Core::Base::Text;

// The store ids, then every --chrome-extension-id and every --edge-extension-id, without repeats; a
// usage error when there is none.
[[nodiscard]] std::vector<Text> ChromiumExtensionIds(const Cli::CliArgs& args);
// The build's Firefox id, then every --firefox-extension-id.
[[nodiscard]] std::vector<Text> FirefoxExtensionIds(const Cli::CliArgs& args);

// The argument error's message followed by the parameter's name.
[[nodiscard]] std::string UsageMessage(const Core::Base::ArgumentException& error);

// Runs the registration logic; an argument error becomes the usage error the dispatcher reports, its
// message followed by the parameter's name, the argument error kept as the cause.
template <typename Step> auto ReportingArgumentErrorsAsUsage(Step&& step) {
    try {
        return std::forward<Step>(step)();
    } catch (const Core::Base::ArgumentException& error) {
        throw Cli::CliUsageException(UsageMessage(error), std::current_exception());
    }
}

} // namespace Korvane::Pallox::Registration::CommandOptions
