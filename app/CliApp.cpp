/*
 * Splits the argument list into a command word and the rest, runs the matching handler and turns
 * whatever it throws into error lines and an exit code. Dispatch and Plugged only throw; RunAsync
 * catches. A word that Dispatch does not match, help and its synonyms included, ends in the help
 * text with exit code 0, and so does an empty list.
 */
#include "app/CliApp.h"

#include "app/CliFailureReport.h"
#include "app/CommandUnavailableException.h"

#include <exception>

namespace Korvane::Pallox::App {

namespace {

using Core::Base::Text;
using Core::Base::TextView;

// The handler plugged in for this command, or the error that says there is none.
template <typename Handler> const Handler& Plugged(const Handler& handler, TextView command) {
    // Calling an empty std::function would throw std::bad_function_call, which does not say which
    // command was asked for.
    if (!handler) {
        throw CommandUnavailableException(Core::Base::Utf8FromUtf16(command));
    }
    return handler;
}

} // namespace

int CliApp::RunAsync(const std::vector<Text>& args) {
    const TextView command = args.empty() ? TextView() : TextView(args.front());
    // With no arguments both iterators are end(), so begin() + 1 is never formed on an empty
    // vector. {list, --all} gives the command list and the rest {--all}.
    const std::vector<Text> rest(args.empty() ? args.end() : args.begin() + 1, args.end());
    std::exception_ptr failure;
    try {
        return Dispatch(command, rest);
    } catch (...) {
        // The pointer keeps the exception alive after this block, for ReportCommandFailure to
        // rethrow and sort by type.
        failure = std::current_exception();
    }
    return ReportCommandFailure(failure, error_);
}

int CliApp::Dispatch(TextView command, const std::vector<Text>& rest) {
    if (command == u"list") {
        return Plugged(handlers_.List, command)(rest, output_);
    }
    if (command == u"sign") {
        // Nothing cancels a command of the command line.
        return Plugged(handlers_.Sign, command)(rest, output_, std::stop_token{});
    }
    if (command == u"install" || command == u"uninstall") {
        return Plugged(handlers_.Install, command)(rest, output_, command == u"uninstall");
    }
    if (command == u"version" || command == u"--version") {
        // Passed on without Plugged: Version needs the function for --verbose only and checks it
        // there.
        return Version(rest, output_, handlers_.HasTaskDialog);
    }
    if (command == u"manifests") {
        return Plugged(handlers_.Manifests, command)(rest, output_);
    }
    output_.WriteLine(HelpText());
    return 0;
}

} // namespace Korvane::Pallox::App
