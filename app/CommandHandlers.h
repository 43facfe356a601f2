#pragma once

#include "cli/ITextWriter.h"
#include "core/base/Text.h"

#include <functional>
#include <stop_token>
#include <vector>

namespace Korvane::Pallox::App {

// The commands of the other rooms, as the program entry plugs them into the dispatcher. Each gets the
// arguments after its command word and standard output, and returns the exit code; an entry left empty
// is reported as an unexpected error of that command.
struct CommandHandlers {
    using Arguments = std::vector<Core::Base::Text>;

    std::function<int(const Arguments& args, Cli::ITextWriter& out)> List;
    // uninstall is false for "install" and true for "uninstall".
    std::function<int(const Arguments& args, Cli::ITextWriter& out, bool uninstall)> Install;
    std::function<int(const Arguments& args, Cli::ITextWriter& out)> Manifests;
    std::function<int(const Arguments& args, Cli::ITextWriter& out, std::stop_token stopToken)> Sign;
    // Whether the confirmation can use the task dialog, as version --verbose reports it.
    std::function<bool()> HasTaskDialog;
};

} // namespace Korvane::Pallox::App
