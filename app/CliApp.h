#pragma once

#include "app/CommandHandlers.h"
#include "app/cli/ITextWriter.h"
#include "core/protocol/Text.h"

#include <functional>
#include <vector>

namespace Korvane::Pallox::Cli {

// The command-line side of the executable: picks the command from the first argument, runs it with the
// remaining arguments and standard output, and turns every failure into Portuguese lines on standard
// error and an exit code (0 success, 1 failure, 2 usage error).
class CliApp {
public:
    static constexpr Core::Protocol::TextView ProgramName = u"korvane-pallox";
    static constexpr Core::Protocol::TextView BuildLine = u"build: release";
    static constexpr Core::Protocol::TextView HostName = u"pt.korvane.pallox";

    CliApp(CommandHandlers handlers, ITextWriter& output, ITextWriter& error) noexcept
        : handlers_(std::move(handlers)), output_(output), error_(error) {}

    // args holds the command word first. A failure while the error lines are written is not caught.
    [[nodiscard]] int RunAsync(const std::vector<Core::Protocol::Text>& args);

    // "version" and "--version"; a bad option is a CliUsageException before anything is written.
    static int Version(const std::vector<Core::Protocol::Text>& args, ITextWriter& output,
                       const std::function<bool()>& hasTaskDialog);

    // Sixteen lines joined by CR LF, without a line end after the last.
    [[nodiscard]] static const Core::Protocol::Text& HelpText();

private:
    [[nodiscard]] int Dispatch(Core::Protocol::TextView command, const std::vector<Core::Protocol::Text>& rest);

    CommandHandlers handlers_;
    ITextWriter& output_;
    ITextWriter& error_;
};

} // namespace Korvane::Pallox::Cli
