// Asks on the real console what the command line asks: a password without echo, or a signing
// confirmation. The answer goes to a file, so the console shows only what the person would see; on a
// console the probe then waits for one more Enter, so the screen can be read as the prompt left it.
// Usage: console-probe hidden RESULT_FILE | console-probe confirm RESULT_FILE LANGUAGE
#include "app/cli/ConsolePrompts.h"
#include "app/cli/windows/ProcessConsole.h"
#include "app/cli/windows/StandardTextWriter.h"
#include "core/protocol/Text.h"

#include <windows.h>

#include <fstream>
#include <string>

namespace {

using namespace Korvane::Pallox;

std::string Hidden() {
    const auto password = Cli::ConsolePrompts::ReadHidden(u"Password de demo.p12: ");
    if (!password) {
        return "none";
    }
    return "password:" +
           Core::Protocol::Utf8FromUtf16(Core::Protocol::Text(password->Units().begin(), password->Units().end()));
}

std::string Confirm(const std::u16string& language) {
    Cli::StandardTextWriter output(STD_OUTPUT_HANDLE);
    Cli::ConsolePrompts prompts(output, false);
    const Core::Prompts::SignConfirmationRequest request{
        u"https://sign.korvane.example", u"Signatário Demonstração", u"Korvane Test CA", {u"contrato.pdf"}, language};
    return prompts.ConfirmSignAsync(request, {}).Get() ? "confirmed" : "declined";
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        return 2;
    }
    const std::wstring mode = argv[1];
    const std::string result = mode == L"hidden"                 ? Hidden()
                               : mode == L"confirm" && argc == 4 ? Confirm(reinterpret_cast<const char16_t*>(argv[3]))
                                                                 : std::string();
    if (result.empty()) {
        return 2;
    }
    std::ofstream(argv[2], std::ios::binary) << result;
    Cli::IConsole& console = Cli::ProcessConsole();
    if (!console.InputIsRedirected()) {
        (void)console.ReadLine();
    }
    return 0;
}
