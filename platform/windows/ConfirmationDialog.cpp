#include "platform/windows/ConfirmationDialog.h"

#include "platform/win32/NativeMethods.h"
#include "platform/win32/PlatformErrors.h"
#include "platform/win32/ScopeGuard.h"
#include "platform/win32/WideText.h"
#include "platform/windows/AccessKeyText.h"
#include "platform/windows/BrandIcons.h"
#include "platform/windows/WindowChrome.h"
#include "platform/windows/WindowGeometry.h"

#include <array>

namespace Korvane::Pallox::Platform::Windows::ConfirmationDialog {
namespace {

using Core::Base::Text;
using Core::Prompts::PromptTexts;

constexpr int SignButtonId = 100;
constexpr int BaseIconSize = 32;

static_assert(sizeof(TASKDIALOGCONFIG) == 160, "TaskDialogIndirect expects the byte-packed 64-bit layout");

// Load from the system folder and lookup without the system's error box for a missing library; the library
// stays loaded.
bool ExportsTaskDialog() {
    DWORD previousMode = 0;
    const bool quiet = SetThreadErrorMode(SEM_FAILCRITICALERRORS, &previousMode) != 0;
    HMODULE comctl32 = nullptr;
    {
        const Win32::ScopeGuard restore([&] {
            if (quiet) {
                SetThreadErrorMode(previousMode, nullptr);
            }
        });
        comctl32 = LoadLibraryExW(L"comctl32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
    return comctl32 != nullptr && GetProcAddress(comctl32, "TaskDialogIndirect") != nullptr;
}

void OnCreated(HWND hwnd, TaskDialogState& state) {
    UINT dpi = Win32::NativeMethods::GetDpiForWindow(hwnd);
    if (dpi == 0) {
        dpi = USER_DEFAULT_SCREEN_DPI;
    }
    state.SmallIcon = BrandIcons::CreateIcon(Win32::NativeMethods::GetSystemMetricsForDpi(SM_CXSMICON, dpi));
    state.LargeIcon = BrandIcons::CreateIcon(Win32::NativeMethods::GetSystemMetricsForDpi(SM_CXICON, dpi));
    WindowChrome::ApplyWindowChrome(hwnd, state.Owner, state.SmallIcon.get(), state.LargeIcon.get());
}

} // namespace

bool HasTaskDialog() {
    return ExportsTaskDialog();
}

bool ShowConfirmation(const Core::Prompts::SignConfirmationRequest& request, std::uint64_t owner,
                      TaskDialogProbe hasTaskDialog) {
    const PromptTexts& texts = PromptTexts::ForLanguage(request.Language);
    const Text instruction = texts.InstructionFor(request.Origin);
    const Text body = texts.ConfirmationBody(request);
    const Text title = u"Korvane Varirovarove \u2014 " + texts.ConfirmWindowTitle;
    if (!hasTaskDialog()) {
        return ConfirmWithMessageBox(texts, title, instruction, body);
    }

    // The icons go with this frame, after the dialog that shows them.
    const Win32::UniqueIcon mainIcon =
        BrandIcons::CreateIcon(WindowGeometry::ScaleForDpi(BaseIconSize, Win32::NativeMethods::GetDpiForSystem()));
    TaskDialogState state;
    state.Owner = reinterpret_cast<HWND>(owner);
    // Each label's first character is its access key, and a document's or subject's own "&" shows as
    // written; the note after the line feed is shown under the label. The instruction, the content and the
    // footer are drawn as written, so they are given unchanged.
    const Text signText = AccessKeyText::WithFirstCharacterAsKey(texts.SignCommandText(request));
    const Text cancelText = AccessKeyText::WithFirstCharacterAsKey(texts.CancelCommandText());
    const std::array<TASKDIALOG_BUTTON, 2> buttons{
        {{SignButtonId, Win32::AsWide(signText)}, {IDCANCEL, Win32::AsWide(cancelText)}}};

    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof(config);
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_USE_COMMAND_LINKS | TDF_CALLBACK_TIMER;
    if (mainIcon) {
        config.dwFlags |= TDF_USE_HICON_MAIN;
        config.hMainIcon = mainIcon.get();
    }
    config.pszWindowTitle = Win32::AsWide(title);
    config.pszMainInstruction = Win32::AsWide(instruction);
    config.pszContent = Win32::AsWide(body);
    config.cButtons = static_cast<UINT>(buttons.size());
    config.pButtons = buttons.data();
    // Enter on a freshly shown confirmation must not sign.
    config.nDefaultButton = IDCANCEL;
    config.pszFooter = Win32::AsWide(texts.Footer);
    config.pfCallback = &TaskDialogCallback;
    config.lpCallbackData = reinterpret_cast<LONG_PTR>(&state);

    int pressed = 0;
    Win32::ThrowIfFailed<Win32::PromptFailure>(
        Win32::NativeMethods::TaskDialogIndirect(&config, &pressed, nullptr, nullptr), "TaskDialogIndirect");
    return pressed == SignButtonId;
}

HRESULT CALLBACK TaskDialogCallback(HWND hwnd, UINT notification, WPARAM /*wParam*/, LPARAM /*lParam*/,
                                    LONG_PTR referenceData) {
    auto& state = *reinterpret_cast<TaskDialogState*>(referenceData);
    if (notification == TDN_CREATED) {
        OnCreated(hwnd, state);
    } else if (notification == TDN_TIMER && state.TimerSeen == 0) {
        // The timer ticks about every 200 ms; asking for the foreground once, just after the dialog shows,
        // is enough.
        state.TimerSeen = 1;
        WindowChrome::BringToFront(hwnd, u"confirmacao");
    }
    return S_OK;
}

bool ConfirmWithMessageBox(const PromptTexts& texts, const Text& title, const Text& instruction, const Text& body) {
    const Text text = instruction + u"\n\n" + body + u"\n\n" + texts.Footer;
    const int answer =
        Win32::NativeMethods::MessageBoxW(nullptr, Win32::AsWide(text), Win32::AsWide(title),
                                          MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_SETFOREGROUND);
    return answer == IDOK;
}

} // namespace Korvane::Pallox::Platform::Windows::ConfirmationDialog
