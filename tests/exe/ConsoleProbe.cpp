// Asks on the real console what the command line asks: a password without echo, or a signing
// confirmation. The answer goes to a file, so the console shows only what the person would see; on a
// console the probe then waits for one more Enter, so the screen can be read as the prompt left it.
// Usage: console-probe hidden RESULT_FILE | console-probe hidden-alt-numpad RESULT_FILE |
//        console-probe confirm RESULT_FILE LANGUAGE
// hidden-alt-numpad first puts into the console's input the key events of Alt+0231 typed on the numeric
// keypad, then x and Enter, as a console delivers them: the character comes with the Alt key's release.
#include "cli/ConsolePrompts.h"
#include "cli/windows/ProcessConsole.h"
#include "cli/windows/StandardTextWriter.h"
#include "core/base/Text.h"

#include <windows.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Korvane::Pallox;

std::string Hidden() {
    const auto password = Cli::ConsolePrompts::ReadHidden(u"Password de demo.p12: ");
    if (!password) {
        return "none";
    }
    return "password:" +
           Core::Base::Utf8FromUtf16(Core::Base::Text(password->Units().begin(), password->Units().end()));
}

INPUT_RECORD KeyEvent(bool down, WORD virtualKey, wchar_t character, DWORD state) {
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    record.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
    record.Event.KeyEvent.wRepeatCount = 1;
    record.Event.KeyEvent.wVirtualKeyCode = virtualKey;
    record.Event.KeyEvent.uChar.UnicodeChar = character;
    record.Event.KeyEvent.dwControlKeyState = state;
    return record;
}

bool TypeAltNumpadCode() {
    std::vector<INPUT_RECORD> records{KeyEvent(true, VK_MENU, 0, LEFT_ALT_PRESSED | NUMLOCK_ON)};
    for (const int digit : {VK_NUMPAD0, VK_NUMPAD2, VK_NUMPAD3, VK_NUMPAD1}) {
        records.push_back(KeyEvent(true, static_cast<WORD>(digit), 0, LEFT_ALT_PRESSED | NUMLOCK_ON));
        records.push_back(KeyEvent(false, static_cast<WORD>(digit), 0, LEFT_ALT_PRESSED | NUMLOCK_ON));
    }
    records.push_back(KeyEvent(false, VK_MENU, L'\u00E7', NUMLOCK_ON));
    for (const auto& [virtualKey, character] : {std::pair<WORD, wchar_t>{'X', L'x'}, {VK_RETURN, L'\r'}}) {
        records.push_back(KeyEvent(true, virtualKey, character, NUMLOCK_ON));
        records.push_back(KeyEvent(false, virtualKey, character, NUMLOCK_ON));
    }
    DWORD written = 0;
    return WriteConsoleInputW(GetStdHandle(STD_INPUT_HANDLE), records.data(), static_cast<DWORD>(records.size()),
                              &written) != FALSE &&
           written == records.size();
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
                               : mode == L"hidden-alt-numpad"    ? (TypeAltNumpadCode() ? Hidden() : std::string())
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
