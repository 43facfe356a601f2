/*
 * Shows a dialog built from an in-memory template on the calling thread and turns the way it ends
 * into an answer. The modal and the modeless path both put the host in a thread-local slot before
 * they call Windows, because messages arrive while that call is still running; the dialog
 * procedure reads the slot and forwards each message to the host. The typed password travels back
 * through password_, while the signing window lives until a posted close request destroys it and
 * ends the message loop.
 */
#include "platform/windows/HelperDialogHost.h"

#include "platform/win32/NativeMethods.h"
#include "platform/win32/PlatformErrors.h"
#include "platform/windows/DialogMessages.h"

#include <utility>

namespace Korvane::Pallox::Platform::Windows {
namespace {

using Core::Prompts::PromptTexts;

// The host whose dialog lives on this thread; messages sent while the dialog is being created reach it.
thread_local HelperDialogHost* CurrentHost = nullptr;

// The texts are matched by position, so their order has to follow the members of
// PasswordDialogTexts.
PasswordDialogTexts PasswordTextsOf(const PromptTexts& texts) {
    return PasswordDialogTexts{texts.PasswordTitle, texts.PasswordHeading,     texts.PasswordFileLabel,
                               texts.PasswordField, texts.PasswordExplanation, texts.PasswordOpenButton,
                               texts.CancelButton};
}

SigningWindowTexts SigningTextsOf(const PromptTexts& texts) {
    return SigningWindowTexts{texts.SigningWindowTitle, texts.SigningHeading, texts.SigningBody};
}

// Dialog templates must reach Windows at an address that is a multiple of 4, which a vector's storage is.
const DLGTEMPLATE* AsTemplate(const std::vector<std::uint8_t>& bytes) {
    return reinterpret_cast<const DLGTEMPLATE*>(bytes.data());
}

} // namespace

HelperDialogHost::HelperDialogHost(DialogTemplate dialogTemplate, Core::Base::Text kind, bool isModal, HWND owner)
    : template_(std::move(dialogTemplate)), kind_(std::move(kind)), isModal_(isModal), owner_(owner) {}

HelperDialogHost::~HelperDialogHost() {
    Dispose();
}

std::optional<Core::Base::SecretText>
HelperDialogHost::ShowPassword(const PromptTexts& texts, const Core::Prompts::PasswordRequest& request, HWND owner) {
    HelperDialogHost host(
        DialogTemplate::ForPassword(PasswordTextsOf(texts), request.FileName, texts.PasswordWrongText(request)),
        u"password", true, owner);
    // A failure to show the dialog has already thrown inside RunModal, so what is left here is a
    // dialog that a person or WM_CLOSE ended.
    if (host.RunModal() != IDOK) {
        return std::nullopt;
    }
    return std::move(host.password_);
}

std::shared_ptr<HelperDialogHost> HelperDialogHost::CreateModeless(const PromptTexts& texts, HWND owner) {
    std::shared_ptr<HelperDialogHost> host(
        new HelperDialogHost(DialogTemplate::ForSigning(SigningTextsOf(texts)), u"a-assinar", false, owner));
    // Set before the create call: WM_INITDIALOG is sent inside it, and without a host DialogProc
    // would answer 0 and leave hwnd_ null.
    CurrentHost = host.get();
    const std::vector<std::uint8_t> bytes = host->template_.ToBytes();
    const HWND hwnd = Win32::NativeMethods::CreateDialogIndirectParamW(GetModuleHandleW(nullptr), AsTemplate(bytes),
                                                                       nullptr, &HelperDialogHost::DialogProc, 0);
    if (hwnd == nullptr) {
        CurrentHost = nullptr;
        return nullptr;
    }
    Win32::NativeMethods::ShowWindow(hwnd, SW_SHOW);
    return host;
}

INT_PTR HelperDialogHost::RunModal() {
    CurrentHost = this;
    const std::vector<std::uint8_t> bytes = template_.ToBytes();
    const INT_PTR result = Win32::NativeMethods::DialogBoxIndirectParamW(GetModuleHandleW(nullptr), AsTemplate(bytes),
                                                                         nullptr, &HelperDialogHost::DialogProc, 0);
    // Minus one is how the call reports its own failure; IDOK and IDCANCEL are the values handed
    // to EndDialog.
    Win32::ThrowLastErrorIf<Win32::PromptFailure>(result == -1, "DialogBoxIndirectParamW");
    return result;
}

void HelperDialogHost::RunMessageLoop() {
    MSG message{};
    // GetMessageW gives 0 for WM_QUIT and -1 for an error, so comparing with zero ends the loop in
    // both cases.
    while (Win32::NativeMethods::GetMessageW(&message, nullptr, 0, 0) > 0) {
        // A message that IsDialogMessageW took has been dispatched already and must not be
        // dispatched again below.
        if (Win32::NativeMethods::IsDialogMessageW(hwnd_, &message) == 0) {
            Win32::NativeMethods::TranslateMessage(&message);
            Win32::NativeMethods::DispatchMessageW(&message);
        }
    }
}

void HelperDialogHost::RequestClose() const {
    if (hwnd_ != nullptr) {
        // Posted, not destroyed here, because only the thread that created a window can destroy
        // it.
        Win32::NativeMethods::PostMessageW(hwnd_, DialogMessages::CloseSigningWindow, 0, 0);
    }
}

void HelperDialogHost::Dispose() noexcept {
    headingFont_.reset();
    accentBrush_.reset();
    icons_.reset();
    // The slot is emptied only when it still names this host; another host on the same thread may
    // have taken it.
    if (CurrentHost == this) {
        CurrentHost = nullptr;
    }
}

INT_PTR CALLBACK HelperDialogHost::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    HelperDialogHost* host = CurrentHost;
    return host == nullptr ? 0 : host->HandleMessage(hwnd, message, wParam, lParam);
}

} // namespace Korvane::Pallox::Platform::Windows
