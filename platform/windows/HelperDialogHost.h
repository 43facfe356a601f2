#pragma once

#include "core/base/SecretText.h"
#include "core/base/Text.h"
#include "core/prompts/PromptRequests.h"
#include "core/prompts/PromptTexts.h"
#include "platform/win32/UniqueHandles.h"
#include "platform/windows/BrandIcons.h"
#include "platform/windows/DialogTemplate.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <span>

namespace Korvane::Pallox::Platform::Windows {

// Shows one dialog made from an in-memory template and answers its messages: the modal password dialog
// and the modeless signing window. Both get the white look with the blue accent strip, the semibold
// heading, the brand icon, their own taskbar button and a place over the browser window.
//
// Everything but RequestClose runs on the thread that created the dialog; each dialog has a thread of
// its own, which is why the dialog procedure finds its host in a thread-local slot.
class HelperDialogHost {
public:
    HelperDialogHost(const HelperDialogHost&) = delete;
    HelperDialogHost& operator=(const HelperDialogHost&) = delete;
    HelperDialogHost(HelperDialogHost&&) = delete;
    HelperDialogHost& operator=(HelperDialogHost&&) = delete;
    ~HelperDialogHost();

    // Asks for the password of one PKCS#12 file and blocks until the dialog ends. The open button answers
    // what was typed (an empty field gives an empty text); cancel, Escape and WM_CLOSE answer none. The
    // browser window owner is only used for centring and may be null. Throws PromptUnavailableException
    // when the dialog cannot be shown.
    [[nodiscard]] static std::optional<Core::Base::SecretText>
    ShowPassword(const Core::Prompts::PromptTexts& texts, const Core::Prompts::PasswordRequest& request, HWND owner);

    // Creates and shows the signing window on the calling thread, which must then run RunMessageLoop.
    // Null when the window cannot be created.
    [[nodiscard]] static std::shared_ptr<HelperDialogHost> CreateModeless(const Core::Prompts::PromptTexts& texts,
                                                                          HWND owner);

    // The calling thread's message loop; returns once the signing window has been destroyed.
    void RunMessageLoop();
    // Asks the signing window to close; callable from any thread.
    void RequestClose() const;
    // The dialog window; null until the dialog has been created.
    [[nodiscard]] HWND Hwnd() const noexcept { return hwnd_; }

    // Releases the fonts, brush and icons; a second call does nothing. A password read stays the caller's.
    void Dispose() noexcept;

    // The text colour of a static or button control.
    [[nodiscard]] static COLORREF TextColorFor(int id) noexcept;
    // The password in the dialog's edit, leaving no copy behind: the edit is cleared and the buffer the
    // text passed through is wiped.
    [[nodiscard]] static Core::Base::SecretText ReadPassword(HWND dialog);
    // Reads edit into buffer (its text length + 1 units), copies the characters out, then wipes buffer
    // and clears edit, also when reading fails.
    [[nodiscard]] static Core::Base::SecretText CopyOutAndWipe(HWND edit, std::span<wchar_t> buffer);

private:
    HelperDialogHost(DialogTemplate dialogTemplate, Core::Base::Text kind, bool isModal, HWND owner);

    INT_PTR RunModal();
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR OnInitDialog(HWND hwnd);
    INT_PTR OnCommand(HWND hwnd, WORD id);
    INT_PTR OnClose(HWND hwnd) const;
    INT_PTR OnDrawItem(const DRAWITEMSTRUCT& item) const;
    void ApplyHeadingFont(HWND hwnd);

    DialogTemplate template_;
    Core::Base::Text kind_;
    bool isModal_;
    HWND owner_;
    HWND hwnd_ = nullptr;
    std::optional<BrandIcons> icons_;
    Win32::UniqueGdiObject headingFont_;
    Win32::UniqueGdiObject accentBrush_;
    std::optional<Core::Base::SecretText> password_;
    bool closeRequested_ = false;
};

} // namespace Korvane::Pallox::Platform::Windows
