#pragma once

#include "app/CommandHandlers.h"
#include "cli/ITextWriter.h"
#include "core/base/Text.h"

#include <functional>
#include <vector>

namespace Korvane::Pallox::App {

// The command-line side of the executable: picks the command from the first argument, runs it with the
// remaining arguments and standard output, and turns every failure into Portuguese lines on standard
// error and an exit code (0 success, 1 failure, 2 usage error).
class CliApp {
public:
    static constexpr Core::Base::TextView ProgramName = u"korvane-pallox";
    static constexpr Core::Base::TextView BuildLine = u"build: release";
    static constexpr Core::Base::TextView HostName = u"pt.korvane.pallox";

    CliApp(CommandHandlers handlers, Cli::ITextWriter& output, Cli::ITextWriter& error) noexcept
        : handlers_(std::move(handlers)), output_(output), error_(error) {}

    // args holds the command word first. A failure while the error lines are written is not caught.
    [[nodiscard]] int RunAsync(const std::vector<Core::Base::Text>& args);

    // "version" and "--version"; a bad option is a CliUsageException before anything is written.
    static int Version(const std::vector<Core::Base::Text>& args, Cli::ITextWriter& output,
                       const std::function<bool()>& hasTaskDialog);

    // Sixteen lines joined by CR LF, without a line end after the last.
    [[nodiscard]] static const Core::Base::Text& HelpText();

private:
    [[nodiscard]] int Dispatch(Core::Base::TextView command, const std::vector<Core::Base::Text>& rest);

    CommandHandlers handlers_;
    Cli::ITextWriter& output_;
    Cli::ITextWriter& error_;
};

} // namespace Korvane::Pallox::App
