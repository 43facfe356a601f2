#include "platform/windows/testing/PromptTestSupport.h"

namespace Korvane::Pallox::Platform::Windows::Testing {
namespace {

// Must equal the edit's control id in the dialog, the same 205 that ReadPassword uses.
constexpr int PasswordEdit = 205;

const Core::Prompts::PasswordRequest Request{u"C:\\certificados\\viz.p12", 1, 3, false, u"pt"};

TEST(PasswordPromptTest, OpenAnswersWhatWasTypedAndCancelAnswersNone) {
    WindowsUserPrompts prompts(0);
    auto typed = prompts.RequestPasswordAsync(Request, std::stop_token{});
    HWND dialog = WaitForWindow(ProductTitled(PromptTexts::Portuguese().PasswordTitle));
    ASSERT_NE(dialog, nullptr);
    SetDlgItemTextW(dialog, PasswordEdit, L"s3gredo");
    PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitForCompletion(typed));
    const auto password = typed.Get();
    ASSERT_TRUE(password.has_value());
    EXPECT_EQ(std::u16string(password->Units().begin(), password->Units().end()), u"s3gredo");

    auto cancelled = prompts.RequestPasswordAsync(Request, std::stop_token{});
    dialog = WaitForWindow(ProductTitled(PromptTexts::Portuguese().PasswordTitle));
    ASSERT_NE(dialog, nullptr);
    PostMessageW(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitForCompletion(cancelled));
    EXPECT_FALSE(cancelled.Get().has_value());
}

TEST(SigningActivityPromptTest, ShowsTheSigningWindowUntilDisposed) {
    WindowsUserPrompts prompts(0);
    auto activity = prompts.BeginSigningActivity({u"https://sign.korvane.example", 2, u"en"});
    HWND window = WaitForWindow(ProductTitled(PromptTexts::English().SigningWindowTitle));
    ASSERT_NE(window, nullptr);

    activity->Dispose();
    EXPECT_EQ(IsWindow(window), 0);
}

} // namespace
} // namespace Korvane::Pallox::Platform::Windows::Testing
