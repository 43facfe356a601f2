// Shows one prompt window so that tools/render-dialogs.sh can photograph it:
//   render-dialogs confirm <pt|en> <documents>
//   render-dialogs confirm-ampersand <pt|en>    (names with "&", which must show as written)
//   render-dialogs password <pt|en> <attempt>
//   render-dialogs signing <pt|en>
// Prints the window rectangle ("left top right bottom") on standard output once the window is up, then
// closes it when a line arrives on standard input.
#include "core/prompts/ISigningActivity.h"
#include "core/prompts/PromptTexts.h"
#include "platform/windows/HelperDialogHost.h"
#include "platform/windows/SigningActivityWindow.h"
#include "platform/windows/WindowsUserPrompts.h"
#include "platform/windows/testing/DialogDriver.h"

#include <chrono>
#include <cstdio>
#include <cwchar>
#include <iostream>
#include <string>
#include <thread>

namespace {

using namespace Korvane::Pallox;
using Platform::Windows::HelperDialogHost;
using Platform::Windows::SigningActivityWindow;
using Platform::Windows::WindowsUserPrompts;
using Platform::Windows::Testing::WaitForWindow;

// Copies unit by unit, which keeps surrogate pairs intact because wchar_t is 16 bits wide on
// Windows.
std::wstring TitleOf(const Core::Base::Text& title) {
    return {title.begin(), title.end()};
}

// Reports where the window is once it has had time to paint, then waits for the photographer.
bool ReportAndWait(HWND window) {
    // Returns without reading standard input, so a missing window does not leave the program
    // waiting for a line.
    if (window == nullptr) {
        std::fputs("korvane-pallox: the window did not come up\n", stderr);
        return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    RECT rect{};
    GetWindowRect(window, &rect);
    std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
    // Standard output is buffered when it goes to a pipe. Without the flush the script could wait
    // for the rectangle while this process waits for the script's line.
    std::fflush(stdout);
    std::string line;
    // What the line says is ignored, and the end of the input ends the wait too.
    std::getline(std::cin, line);
    return true;
}

// The prompt is started without waiting for its answer, so this thread is free to find the window
// and report it.
int ShowConfirmation(const Core::Prompts::PromptTexts& texts, const Core::Prompts::SignConfirmationRequest& request) {
    WindowsUserPrompts prompts(0);
    std::stop_source cancel;
    auto answer = prompts.ConfirmSignAsync(request, cancel.get_token());
    const bool shown =
        ReportAndWait(WaitForWindow(TitleOf(u"Korvane Varirovarove \u2014 " + texts.ConfirmWindowTitle)));
    // Nobody answers the prompt, so the stop request is what ends it.
    cancel.request_stop();
    // The wait stands first so that it runs even when the window was not shown; prompts and cancel
    // must outlive the pending answer.
    return Platform::Windows::Testing::WaitForCompletion(answer) && shown ? 0 : 1;
}

int RenderConfirmation(const Core::Prompts::PromptTexts& texts, const std::u16string& language, int documents) {
    Core::Prompts::SignConfirmationRequest request{
        u"https://sign.korvane.example", u"Viz Odiza Marques", u"EC Teste Qualificada", {}, language};
    const char16_t* names[] = {u"contrato-de-arrendamento.pdf", u"anexo-I-invent\u00E1rio.pdf",
                               u"ata da reuni\u00E3o.pdf"};
    // The names repeat in turn: 5 documents give the first, second, third, first and second. A
    // count of 0 leaves the list empty.
    for (int i = 0; i < documents; ++i) {
        request.Documents.emplace_back(names[i % 3]);
    }
    return ShowConfirmation(texts, request);
}

// Windows controls can take "&" as the mark of a shortcut letter and hide it. The names here have
// it both with blanks around it and, in "a&b.pdf", without.
int RenderAmpersandConfirmation(const Core::Prompts::PromptTexts& texts, const std::u16string& language) {
    return ShowConfirmation(texts, {u"https://sign.korvane.example",
                                    u"Silva & Filhos, Lda",
                                    u"EC Teste Qualificada",
                                    {u"a&b.pdf", u"Termos & Condi\u00E7\u00F5es.pdf"},
                                    language});
}

int RenderPassword(const Core::Prompts::PromptTexts& texts, const std::u16string& language, int attempt) {
    // The flag after the 3 is false for attempt 1 and true from attempt 2 on.
    const Core::Prompts::PasswordRequest request{u"assinatura-digital-do-cidadao.p12", attempt, 3, attempt > 1,
                                                 language};
    // The dialog gets its own thread so that this one can fill it in and report it while it is
    // open. The lambda holds texts and request by reference, so the thread must end before this
    // function returns.
    std::jthread dialog([&] { (void)HelperDialogHost::ShowPassword(texts, request, nullptr); });
    const HWND window = WaitForWindow(TitleOf(u"Korvane Varirovarove \u2014 " + texts.PasswordTitle));
    if (window != nullptr) {
        // Filled in before the report, so that the pause there also covers painting the text.
        // DialogAnswerer uses the same control id for its password box.
        SetDlgItemTextW(window, 205, L"password");
    }
    const bool shown = ReportAndWait(window);
    if (window != nullptr) {
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    dialog.join();
    return shown ? 0 : 1;
}

int RenderSigning(const Core::Prompts::PromptTexts& texts, const std::u16string& language) {
    const auto activity = SigningActivityWindow::Show({u"https://sign.korvane.example", 2, language}, nullptr);
    const bool shown =
        ReportAndWait(WaitForWindow(TitleOf(u"Korvane Varirovarove \u2014 " + texts.SigningWindowTitle)));
    // The activity is kept until here so that the window is still up for the photograph.
    activity->Dispose();
    return shown ? 0 : 1;
}

} // namespace

// Exit code 0 means the window was shown and closed, 1 that it was not shown, and 2 that the
// arguments were not understood.
int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fputs("korvane-pallox: usage: render-dialogs confirm <pt|en> <documents> | confirm-ampersand <pt|en> | "
                   "password <pt|en> <attempt> | signing <pt|en>\n",
                   stderr);
        return 2;
    }
    const std::wstring kind = argv[1];
    const std::u16string language(argv[2], argv[2] + std::wcslen(argv[2]));
    const auto& texts = Core::Prompts::PromptTexts::ForLanguage(language);
    // Without exactly one value after the language, confirm and password match no branch and end
    // as an unknown window.
    if (kind == L"confirm" && argc == 4) {
        return RenderConfirmation(texts, language, std::stoi(argv[3]));
    }
    if (kind == L"confirm-ampersand") {
        return RenderAmpersandConfirmation(texts, language);
    }
    if (kind == L"password" && argc == 4) {
        return RenderPassword(texts, language, std::stoi(argv[3]));
    }
    if (kind == L"signing") {
        return RenderSigning(texts, language);
    }
    std::fputs("korvane-pallox: unknown window\n", stderr);
    return 2;
}
