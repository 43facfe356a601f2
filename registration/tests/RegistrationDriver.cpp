// Runs one registration command as its own process, the way the command line will: "install",
// "uninstall" and "manifests" with their options, usage errors reported with exit code 2 and other
// failures with 1. "state" prints what the registry API reads back, for the scripts beside it.
#include "cli/CliUsageException.h"
#include "cli/ITextWriter.h"
#include "registration/CliCommands.h"
#include "registration/NativeHostRegistration.h"
#include "registration/tests/RegistrationState.h"
#include "registration/windows/SystemPaths.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace {

using namespace Korvane::Pallox;
using Core::Base::Text;

class FileTextWriter final : public Cli::ITextWriter {
public:
    explicit FileTextWriter(std::FILE* file) : file_(file) { _setmode(_fileno(file), _O_BINARY); }
    void Write(Core::Base::TextView text) override {
        const std::string utf8 = Core::Base::Utf8FromUtf16(text);
        std::fwrite(utf8.data(), 1, utf8.size(), file_);
        std::fflush(file_);
    }

private:
    std::FILE* file_;
};

void PrintState(Cli::ITextWriter& out) {
    out.WriteLine(u"local-app-data: " + Registration::SystemPaths::LocalAppDataFolder());
    std::vector<Core::Base::TextView> keys(Registration::NativeHostRegistration::WindowsChromiumKeys.begin(),
                                           Registration::NativeHostRegistration::WindowsChromiumKeys.end());
    keys.push_back(Registration::NativeHostRegistration::FirefoxKey);
    for (const Core::Base::TextView key : keys) {
        const std::optional<Text> value = Registration::Testing::DefaultValue(key);
        out.WriteLine(Text(u"HKCU\\").append(key).append(u": ").append(value ? *value : Text(u"(none)")));
    }
}

int Run(const Text& command, const std::vector<Text>& args, Cli::ITextWriter& out) {
    if (command == u"install" || command == u"uninstall") {
        return Registration::CliCommands::Install(args, out, command == u"uninstall");
    }
    if (command == u"manifests") {
        return Registration::CliCommands::Manifests(args, out);
    }
    if (command == u"state") {
        PrintState(out);
        return 0;
    }
    // Lands in the usage handler of wmain, so an unknown command exits with 2.
    throw Cli::CliUsageException("unknown driver command");
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    FileTextWriter out(stdout);
    FileTextWriter err(stderr);
    if (argc < 2) {
        err.WriteLine(u"usage: registration_driver install|uninstall|manifests|state [options]");
        return 2;
    }
    std::vector<Text> args;
    for (int index = 2; index < argc; ++index) {
        args.emplace_back(reinterpret_cast<const char16_t*>(argv[index]));
    }
    try {
        return Run(reinterpret_cast<const char16_t*>(argv[1]), args, out);
    } catch (const Cli::CliUsageException& error) {
        err.WriteLine(u"ERRO: " + Core::Base::Utf16FromUtf8(error.Message()));
        err.WriteLine(u"Use «korvane-pallox help».");
        return 2;
    } catch (const std::exception& error) {
        err.WriteLine(u"ERRO: " + Core::Base::Utf16FromUtf8(error.what()));
        return 1;
    }
}
