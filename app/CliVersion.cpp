/*
 * Writes the version line and, with --verbose, the build details below it. The options and the
 * presence of hasTaskDialog are checked before the first WriteLine, so a refusal leaves the output
 * empty.
 */
#include "app/CliApp.h"
#include "app/CommandUnavailableException.h"
#include "cli/BuildInfo.h"
#include "cli/CliArgs.h"
#include "core/host/OriginPolicy.h"
#include "core/protocol/PalloxProtocol.h"

namespace Korvane::Pallox::App {

namespace {

using Core::Base::Text;

Text JoinedByBlank(const std::vector<Text>& items) {
    Text joined;
    for (const Text& item : items) {
        // Tests the text so far, not the position: {a, b} gives "a b", an empty list gives an
        // empty text, and empty items at the front add no blank.
        if (!joined.empty()) {
            joined += u' ';
        }
        joined += item;
    }
    return joined;
}

} // namespace

int CliApp::Version(const std::vector<Text>& args, Cli::ITextWriter& output,
                    const std::function<bool()>& hasTaskDialog) {
    const Cli::CliArgs parsed = Cli::CliArgs::ParseArgs(args, {u"verbose"}, {});
    const bool verbose = parsed.HasFlag(u"verbose");
    // Plain version never calls the function, so it also works when none was plugged in.
    if (verbose && !hasTaskDialog) {
        throw CommandUnavailableException("version --verbose");
    }
    using Core::Protocol::PalloxProtocol;
    output.WriteLine(Text(ProgramName) + u" " + PalloxProtocol::Version() + u" (" + Text(PalloxProtocol::ProtocolId) +
                     u") " + Text(Cli::BuildInfo::Channel));
    if (!verbose) {
        return 0;
    }
    const std::vector<Text> storeIds = Cli::BuildInfo::StoreExtensionIds();
    output.WriteLine(BuildLine);
    output.WriteLine(u"canal: " + Text(Cli::BuildInfo::Channel));
    output.WriteLine(u"host: " + Text(HostName));
    // The Text(...) around the literal gives both branches of the choice the same type.
    output.WriteLine(
        u"extensões Chrome/Edge autorizadas: " +
        (storeIds.empty() ? Text(u"NENHUMA (build de produção sem IDs das lojas)") : JoinedByBlank(storeIds)));
    output.WriteLine(u"origens: " + JoinedByBlank(Core::Host::OriginPolicy::Production()));
    // The function is called only here, so if it throws, the lines above have already been
    // written.
    output.WriteLine(u"comctl32 v6 (TaskDialogIndirect): " + Text(hasTaskDialog() ? u"sim" : u"não"));
    return 0;
}

} // namespace Korvane::Pallox::App
