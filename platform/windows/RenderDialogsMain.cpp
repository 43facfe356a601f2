// Shows one prompt for tools/render-dialogs.sh: prints the window's screen rectangle ("x y width height")
// once it is up, waits for a line on standard input (the screenshot is taken meanwhile), then cancels it.
#include "core/protocol/Text.h"
#include "platform/windows/DialogDriver.h"
#include "platform/windows/WindowsUserPrompts.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace {

using Korvane::Pallox::Core::Prompts::PromptTexts;
using Korvane::Pallox::Core::Prompts::SignConfirmationRequest;
using Korvane::Pallox::Platform::Windows::WindowsUserPrompts;
namespace Testing = Korvane::Pallox::Platform::Windows::Testing;

SignConfirmationRequest ConfirmationRequest(const std::string& language, int documents) {
    SignConfirmationRequest request{u"https://sign.korvane.example",
                                    u"Viz Odiza Marques",
                                    u"EC Teste Qualificada",
                                    {},
                                    Korvane::Pallox::Core::Protocol::Utf16FromUtf8(language)};
    const char16_t* names[] = {u"contrato-de-arrendamento.pdf", u"anexo-I-inventário.pdf", u"ata da reunião.pdf"};
    for (int i = 0; i < documents; ++i) {
        request.Documents.emplace_back(names[i % 3]);
    }
    return request;
}

int ShowConfirmation(const std::string& language, int documents) {
    const auto request = ConfirmationRequest(language, documents);
    const PromptTexts& texts = PromptTexts::ForLanguage(request.Language);
    WindowsUserPrompts prompts(0);
    auto answer = prompts.ConfirmSignAsync(request, std::stop_token{});
    HWND dialog = Testing::WaitForWindow(L"Korvane Varirovarove \u2014 " + Testing::Wide(texts.ConfirmWindowTitle));
    if (dialog == nullptr) {
        std::fputs("korvane-pallox: the confirmation did not show\n", stderr);
        return 1;
    }
    // Let the dialog finish painting and its first timer tick bring it forward.
    Sleep(700);
    RECT rect{};
    GetWindowRect(dialog, &rect);
    std::cout << rect.left << ' ' << rect.top << ' ' << (rect.right - rect.left) << ' ' << (rect.bottom - rect.top)
              << std::endl;
    std::string line;
    std::getline(std::cin, line);
    PostMessageW(dialog, TDM_CLICK_BUTTON, IDCANCEL, 0);
    return Testing::WaitForCompletion(answer) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "confirm") {
        return ShowConfirmation(argv[2], std::stoi(argv[3]));
    }
    std::fputs("korvane-pallox: usage: render_dialogs confirm <language> <documents>\n", stderr);
    return 2;
}
