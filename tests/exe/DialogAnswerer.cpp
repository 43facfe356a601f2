// Plays the user of korvane-pallox.exe from another process: finds a prompt by its exact title, as the
// product shows it in Portuguese, and answers it the way a person's clicks and typing reach it.
// Usage: dialog-answerer ACTION [VALUE] [ACTION [VALUE]]..., the actions below played in order. Exit code 0
// when all were done, 1 when a prompt did not show (or, for confirmation-closes, did not go away) within
// the bound, 2 for an unknown action.
#include "core/prompts/PromptTexts.h"

#include <windows.h>

#include <chrono>
#include <commctrl.h>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

namespace {

using Korvane::Pallox::Core::Prompts::PromptTexts;

constexpr std::chrono::milliseconds PollStep{10};
constexpr std::chrono::seconds PollBound{30};
constexpr int FileNameBox = 1148;
constexpr int PasswordEdit = 205;
constexpr int SignLink = 100;

std::wstring Wide(const std::u16string& text) {
    return {text.begin(), text.end()};
}

std::wstring ProductTitle(const std::u16string& title) {
    return L"Korvane Varirovarove \u2014 " + Wide(title);
}

std::wstring ConfirmationTitle() {
    return ProductTitle(PromptTexts::Portuguese().ConfirmWindowTitle);
}

struct Search {
    const std::wstring* Title;
    HWND Found;
};

// Any process's visible top-level window with exactly this title: the prompts belong to the executable.
BOOL CALLBACK MatchWindow(HWND hwnd, LPARAM lParam) {
    auto& search = *reinterpret_cast<Search*>(lParam);
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    if (IsWindowVisible(hwnd) != 0 && text == *search.Title) {
        search.Found = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND FindShown(const std::wstring& title) {
    Search search{&title, nullptr};
    EnumWindows(&MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

bool PollUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + PollBound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(PollStep);
    }
    return true;
}

HWND Await(const std::wstring& title) {
    HWND window = nullptr;
    if (!PollUntil([&] { return (window = FindShown(title)) != nullptr; })) {
        std::fprintf(stderr, "korvane-pallox: dialog-answerer: the prompt did not show\n");
    }
    return window;
}

bool TypeAndPress(const std::wstring& title, int box, const std::wstring& text) {
    HWND dialog = Await(title);
    if (dialog == nullptr) {
        return false;
    }
    SetDlgItemTextW(dialog, box, text.c_str());
    PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    return true;
}

bool PressLink(int link) {
    HWND confirmation = Await(ConfirmationTitle());
    if (confirmation == nullptr) {
        return false;
    }
    PostMessageW(confirmation, TDM_CLICK_BUTTON, static_cast<WPARAM>(link), 0);
    return true;
}

// Plays one action; value is consumed by the actions that take one. -1 for an unknown action.
int Play(const std::wstring& action, const wchar_t* value) {
    const PromptTexts& texts = PromptTexts::Portuguese();
    const std::wstring text = value != nullptr ? value : L"";
    bool done = false;
    if (action == L"pick-file" && value != nullptr) {
        done = TypeAndPress(Wide(texts.ChooseFileTitle), FileNameBox, text);
    } else if (action == L"type-password" && value != nullptr) {
        done = TypeAndPress(ProductTitle(texts.PasswordTitle), PasswordEdit, text);
    } else if (action == L"press-sign") {
        done = PressLink(SignLink);
    } else if (action == L"press-cancel") {
        done = PressLink(IDCANCEL);
    } else if (action == L"confirmation-shows") {
        done = Await(ConfirmationTitle()) != nullptr;
    } else if (action == L"confirmation-closes") {
        done = PollUntil([] { return FindShown(ConfirmationTitle()) == nullptr; });
    } else {
        return -1;
    }
    return done ? 1 : 0;
}

bool TakesValue(const std::wstring& action) {
    return action == L"pick-file" || action == L"type-password";
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    for (int index = 1; index < argc; ++index) {
        const std::wstring action = argv[index];
        const wchar_t* value = TakesValue(action) && index + 1 < argc ? argv[++index] : nullptr;
        const int played = Play(action, value);
        if (played < 0) {
            std::fprintf(stderr, "korvane-pallox: dialog-answerer: unknown action\n");
            return 2;
        }
        if (played == 0) {
            return 1;
        }
    }
    return 0;
}
