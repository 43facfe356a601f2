/*
 * Runs real password dialogs on a background thread while the test thread plays the person: it
 * finds the window by its title and sends it clicks, keys and messages. The answer arrives only
 * when the modal call returns, so a dialog has to be ended before its future is read. The last
 * test needs no dialog and reads the password straight from a bare edit control.
 */
#include "core/prompts/PromptUnavailableException.h"
#include "platform/windows/HelperDialogHost.h"
#include "platform/windows/WindowGeometry.h"
#include "platform/windows/testing/DialogTestWindows.h"

#include <algorithm>
#include <future>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Korvane::Pallox::Platform::Windows {
namespace {

using Core::Base::SecretText;
using Core::Prompts::PasswordRequest;
using Core::Prompts::PromptTexts;
using namespace Testing;

constexpr wchar_t PortugueseTitle[] = L"Korvane Varirovarove \u2014 Password do certificado";
constexpr wchar_t EnglishTitle[] = L"Korvane Varirovarove \u2014 Certificate password";

// The attempt limit is fixed at 3, and the fourth value is true from the second attempt on:
// attempt 1 gives false, attempt 2 gives true.
PasswordRequest Question(int attempt, const char16_t* language = u"pt") {
    return PasswordRequest{u"assinatura.p12", attempt, 3, attempt > 1, language};
}

// The async policy is required: a deferred call would not open the dialog until get(), and the
// search for its window would come first. The request is captured by value because the task
// outlives this call. An exception thrown while showing the dialog comes out of get().
std::future<std::optional<SecretText>> ShowPasswordInBackground(const PasswordRequest& request) {
    return std::async(std::launch::async, [request] {
        return HelperDialogHost::ShowPassword(PromptTexts::ForLanguage(request.Language), request, nullptr);
    });
}

std::u16string TextOf(const SecretText& secret) {
    return {secret.Units().begin(), secret.Units().end()};
}

// Text beyond 255 characters is cut off, and a missing control reads as empty, so absence has to
// be checked with GetDlgItem.
std::wstring ControlText(HWND dialog, int id) {
    wchar_t buffer[256] = {};
    GetDlgItemTextW(dialog, id, buffer, 256);
    return buffer;
}

TEST(PasswordDialog, AnswersAsThePersonDid) {
    const struct {
        const char* Name;
        const wchar_t* Typed;
        std::function<void(HWND)> Answer;
        // An empty text and no value are different answers: opening with an empty field gives u"",
        // cancelling gives nullopt.
        std::optional<std::u16string> Expected;
    } cases[] = {
        {"open button", L"s3gredo \u00e7", [](HWND d) { SendMessageW(GetDlgItem(d, IDOK), BM_CLICK, 0, 0); },
         u"s3gredo \u00e7"},
        {"open with an empty field", L"", [](HWND d) { SendMessageW(GetDlgItem(d, IDOK), BM_CLICK, 0, 0); }, u""},
        {"Enter", L"abc", [](HWND d) { PressKey(d, VK_RETURN); }, u"abc"},
        {"cancel button", L"abc", [](HWND d) { SendMessageW(GetDlgItem(d, IDCANCEL), BM_CLICK, 0, 0); }, std::nullopt},
        {"Escape", L"abc", [](HWND d) { PressKey(d, VK_ESCAPE); }, std::nullopt},
        {"WM_CLOSE", L"abc", [](HWND d) { PostMessageW(d, WM_CLOSE, 0, 0); }, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto answer = ShowPasswordInBackground(Question(1));
        const HWND dialog = WaitForDialog(PortugueseTitle);
        ASSERT_NE(dialog, nullptr);
        SetDlgItemTextW(dialog, 205, c.Typed);
        c.Answer(dialog);
        const std::optional<SecretText> password = answer.get();
        // Checked with ASSERT so that the comparison below dereferences two optionals that both
        // hold a value.
        ASSERT_EQ(password.has_value(), c.Expected.has_value());
        if (password) {
            EXPECT_EQ(TextOf(*password), *c.Expected);
        }
        // The next case looks for a window with the same title and could otherwise pick up this
        // one while it is closing.
        EXPECT_TRUE(WaitUntilGone(dialog));
    }
}

TEST(PasswordDialog, ShowsTheWrongPasswordLineFromTheSecondQuestion) {
    const struct {
        int Attempt;
        const char16_t* Language;
        const wchar_t* Title;
        // A null line means that the control must not exist at all, not merely that it is empty.
        const wchar_t* WrongLine;
    } cases[] = {
        {1, u"pt", PortugueseTitle, nullptr},
        {2, u"pt", PortugueseTitle, L"Password errada. Tentativa 2 de 3."},
        {3, u"en", EnglishTitle, L"Wrong password. Attempt 3 of 3."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Attempt);
        auto answer = ShowPasswordInBackground(Question(c.Attempt, c.Language));
        const HWND dialog = WaitForDialog(c.Title);
        ASSERT_NE(dialog, nullptr);
        if (c.WrongLine == nullptr) {
            EXPECT_EQ(GetDlgItem(dialog, 203), nullptr);
        } else {
            EXPECT_EQ(ControlText(dialog, 203), c.WrongLine);
        }
        PostMessageW(dialog, WM_CLOSE, 0, 0);
        EXPECT_FALSE(answer.get().has_value());
    }
}

TEST(PasswordDialog, LogsItsWindowStateOnceShown) {
    // Capturing starts before the dialog thread does, so nothing it writes to stderr is missed.
    testing::internal::CaptureStderr();
    auto answer = ShowPasswordInBackground(Question(1));
    const HWND dialog = WaitForDialog(PortugueseTitle);
    ASSERT_NE(dialog, nullptr);
    // The dialog posts BringToFront to itself while it initialises; that message should be handled
    // before the close is posted.
    ASSERT_TRUE(FlushPostedMessages(dialog));
    PostMessageW(dialog, WM_CLOSE, 0, 0);
    // Waiting for the answer first means that ShowPassword has returned before the captured text
    // is collected.
    answer.get();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_THAT(log, testing::StartsWith("korvane-pallox: janela password: dona=0x0 exstyle=0x"));
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
}

TEST(PasswordDialog, HeadingFontIsSemiboldAtTheWindowDpiAndIsReplacedAfterADpiChange) {
    auto answer = ShowPasswordInBackground(Question(1));
    const HWND dialog = WaitForDialog(PortugueseTitle);
    ASSERT_NE(dialog, nullptr);
    const HFONT first = FontOf(GetDlgItem(dialog, 201));
    LOGFONTW font{};
    ASSERT_NE(GetObjectW(first, sizeof(font), &font), 0);
    // A negative height asks for the character height rather than the cell height: 16 pixels at 96
    // DPI give -16, and at 144 DPI -24.
    EXPECT_EQ(font.lfHeight, -WindowGeometry::ScaleForDpi(16, GetDpiForWindow(dialog)));
    EXPECT_EQ(font.lfWeight, 600);

    RECT suggested{};
    GetWindowRect(dialog, &suggested);
    // The handler only posts the request for a new font, so this call returns before the font has
    // changed and the next line has to poll.
    SendMessageW(dialog, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&suggested));
    ASSERT_TRUE(WaitUntil([&] { return FontOf(GetDlgItem(dialog, 201)) != first; }));
    // GetObjectType gives 0 for a handle that no longer names a GDI object.
    EXPECT_EQ(GetObjectType(first), 0U) << "the previous heading font is deleted";

    PostMessageW(dialog, WM_CLOSE, 0, 0);
    answer.get();
}

TEST(PasswordRead, CopiesTheTextOutThenWipesTheBufferAndClearsTheEdit) {
    const HWND edit = CreateWindowExW(0, L"EDIT", L"p\u00e1ss w0rd", WS_POPUP | ES_PASSWORD, 0, 0, 100, 20, nullptr,
                                      nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(edit, nullptr);
    // One unit more than the text for its terminator. The filling of x makes sure that the zeros
    // found afterwards come from the read and the wipe, not from the vector's initial state.
    std::vector<wchar_t> buffer(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'x');

    const SecretText password = HelperDialogHost::CopyOutAndWipe(edit, buffer);

    EXPECT_EQ(TextOf(password), u"p\u00e1ss w0rd");
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](wchar_t c) { return c == 0; }));
    EXPECT_EQ(GetWindowTextLengthW(edit), 0);
    DestroyWindow(edit);
}

} // namespace
} // namespace Korvane::Pallox::Platform::Windows
