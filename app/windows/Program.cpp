#include "app/windows/Program.h"

#include "app/CliApp.h"
#include "app/CliCommands.h"
#include "app/CliFailureReport.h"
#include "app/CommandWords.h"
#include "app/windows/NativeMessagingComposition.h"
#include "cli/windows/ProcessConsole.h"
#include "cli/windows/ProcessEnd.h"
#include "cli/windows/StandardTextWriter.h"
#include "cli/windows/WindowsCliCertificatePlatform.h"
#include "core/base/SystemTimeProvider.h"
#include "core/host/FailureDescription.h"
#include "core/host/PalloxOptions.h"
#include "platform/win32/MultithreadedApartment.h"
#include "platform/windows/ConfirmationDialog.h"
#include "registration/CliCommands.h"
#include "remote/Environment.h"
#include "remote/SignCommand.h"
#include "remote/windows/WinHttpTransport.h"

#include <windows.h>

#include <exception>
#include <utility>

namespace Korvane::Pallox::App {

namespace {

// A command that may reach COM (the store's providers, WinHTTP's proxy discovery, the shell's known
// folders) joins the multithreaded apartment as it begins; version, help and manifests never load COM.
template <typename Command> auto InApartment(Command command) {
    return [command](auto&&... args) {
        Platform::Win32::JoinMultithreadedApartment();
        return command(std::forward<decltype(args)>(args)...);
    };
}

// The commands of the other rooms, with the Windows pieces they run on.
CommandHandlers Handlers() {
    CommandHandlers handlers;
    handlers.List = InApartment([](const auto& args, auto& out) { return CliCommands::List(args, out); });
    handlers.Sign = InApartment([](const auto& args, auto& out, std::stop_token stop) {
        Cli::WindowsCliCertificatePlatform certificates;
        const Remote::WinHttpTransportFactory transports;
        return Remote::SignCommand::RunAsync(args, out, std::move(stop),
                                             {certificates, Cli::ProcessConsole(), transports,
                                              Core::Base::SystemTimeProvider::Shared(), &Remote::EnvironmentVariable});
    });
    handlers.Install = InApartment(&Registration::CliCommands::Install);
    handlers.Manifests = &Registration::CliCommands::Manifests;
    handlers.HasTaskDialog = &Platform::Windows::ConfirmationDialog::HasTaskDialog;
    return handlers;
}

} // namespace

int Program::Main(const std::vector<Core::Base::Text>& args) {
    if (CommandWords::StartsCommandLine(args)) {
        Cli::StandardTextWriter output(STD_OUTPUT_HANDLE);
        Cli::StandardTextWriter error(STD_ERROR_HANDLE);
        return CliApp(Handlers(), output, error).RunAsync(args);
    }
    return NativeMessagingComposition::RunAsync(args);
}

} // namespace Korvane::Pallox::App

int wmain(int argc, wchar_t** argv) {
    using namespace Korvane::Pallox;
    std::vector<Core::Base::Text> args;
    for (int index = 1; index < argc; ++index) {
        args.emplace_back(reinterpret_cast<const char16_t*>(argv[index]));
    }
    try {
        return App::Program::Main(args);
    } catch (...) {
        // Only an internal failure of the host's run, or standard error failing under the command line's
        // error report, gets here. Other threads may still run, so the process ends at once.
        const std::exception_ptr failure = std::current_exception();
        try {
            Core::Host::WriteDiagnosticLine("unexpected " + App::ShortTypeName(failure) + ": " +
                                            Core::Host::FailureMessage(failure));
        } catch (...) {
            // Standard error itself is gone: the exit code is all that is left.
        }
        Cli::EndProcessNow(1);
    }
}
