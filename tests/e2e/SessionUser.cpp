/*
 * Simulates a person at the prompts by finding each window by its title and sending it the
 * messages that typing and clicking cause. The factory functions only build closures; no window is
 * touched until SessionUser runs them, one after another, on a thread of its own. Each closure
 * first waits for its window and returns false if none appears, which ends the sequence and
 * becomes the result of Finished.
 */
#include "tests/e2e/SessionUser.h"

#include "core/prompts/PromptTexts.h"
#include "platform/windows/testing/DialogDriver.h"
#include "tests/e2e/Transcript.h"

#include <commctrl.h>

namespace Korvane::Pallox::Tests::Session {
namespace {

using Core::Prompts::PromptTexts;
using Platform::Windows::Testing::WaitForWindow;
using Platform::Windows::Testing::Wide;

// Ids of the prompts' controls, as a person's clicks reach them.
constexpr int FileNameBox = 1148;
constexpr int PasswordEdit = 205;
constexpr int SignLink = 100;

// The requests carry no language, so every prompt is in Portuguese.
const PromptTexts& Texts() {
    return PromptTexts::Portuguese();
}

// The password dialog and the confirmation carry the product name before their own title.
std::wstring ProductTitle(const std::u16string& title) {
    return L"Korvane Varirovarove \u2014 " + Wide(title);
}

// Copies unit by unit, which loses nothing because wchar_t holds one UTF-16 unit on Windows.
std::string Narrow(const std::wstring& text) {
    return Core::Base::Utf8FromUtf16(std::u16string(text.begin(), text.end()));
}

HWND Await(const std::wstring& title) {
    HWND window = WaitForWindow(title);
    if (window == nullptr) {
        Diagnostic("the prompt \"" + Narrow(title) + "\" did not show");
    }
    return window;
}

} // namespace

Gesture PickFile(const std::wstring& path) {
    // The path is captured by value, since the gesture runs later and on another thread.
    return [path] {
        HWND picker = Await(Wide(Texts().ChooseFileTitle));
        if (picker == nullptr) {
            return false;
        }
        Transcript::Note("user: picks " + Narrow(path));
        SetDlgItemTextW(picker, FileNameBox, path.c_str());
        // The text is set synchronously before this click is posted, so the button finds it in
        // place; posting returns without waiting for the dialog to close.
        PostMessageW(GetDlgItem(picker, IDOK), BM_CLICK, 0, 0);
        return true;
    };
}

Gesture TypePassword(const std::wstring& password) {
    return [password] {
        HWND dialog = Await(ProductTitle(Texts().PasswordTitle));
        if (dialog == nullptr) {
            return false;
        }
        Transcript::Note("user: types the certificate password and presses \"" +
                         Core::Base::Utf8FromUtf16(Texts().PasswordOpenButton) + "\"");
        SetDlgItemTextW(dialog, PasswordEdit, password.c_str());
        PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
        return true;
    };
}

Gesture PressSign() {
    return [] {
        HWND confirmation = Await(ProductTitle(Texts().ConfirmWindowTitle));
        if (confirmation == nullptr) {
            return false;
        }
        Transcript::Note("user: presses the sign link");
        PostMessageW(confirmation, TDM_CLICK_BUTTON, SignLink, 0);
        return true;
    };
}

Gesture PressCancel() {
    return [] {
        HWND confirmation = Await(ProductTitle(Texts().ConfirmWindowTitle));
        if (confirmation == nullptr) {
            return false;
        }
        Transcript::Note("user: presses the cancel link");
        PostMessageW(confirmation, TDM_CLICK_BUTTON, IDCANCEL, 0);
        return true;
    };
}

// std::launch::async is essential: a deferred task would start only in Finished, which the session
// calls after Receive, so the prompt would stay unanswered while Receive waits.
SessionUser::SessionUser(std::vector<Gesture> gestures)
    : done_(std::async(std::launch::async, [gestures = std::move(gestures)] {
          for (const Gesture& gesture : gestures) {
              if (!gesture()) {
                  return false;
              }
          }
          return true;
      })) {}

bool SessionUser::Finished() {
    // The future gives up its result once, so this may be called only once per user.
    return done_.get();
}

} // namespace Korvane::Pallox::Tests::Session
