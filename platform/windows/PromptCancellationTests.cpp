#include "platform/windows/testing/PromptTestSupport.h"

namespace Korvane::Pallox::Platform::Windows::Testing {
namespace {

const SignConfirmationRequest Request{
    u"https://sign.korvane.example", u"Viz Odiza", u"EC Teste", {u"contrato.pdf"}, u"pt"};
const std::wstring ConfirmationTitle = ProductTitled(PromptTexts::Portuguese().ConfirmWindowTitle);
const std::wstring PickerTitle = Wide(PromptTexts::Portuguese().ChooseFileTitle);

// Starts one kind of prompt and, once it has been closed, tells whether it answered "declined".
struct PromptKind {
    const char* Name;
    std::wstring Title;
    // Split in two steps so that a test can cancel between showing the prompt and waiting for its
    // answer.
    std::function<std::function<bool()>(std::stop_token)> Start;
};

std::function<bool()> StartConfirmation(ConfirmationDialog::TaskDialogProbe probe, std::stop_token token) {
    auto answer = WindowsUserPrompts(0, probe).ConfirmSignAsync(Request, std::move(token));
    return [answer]() mutable {
        return WaitForCompletion(answer) && !answer.Get();
    };
}

const std::wstring PasswordTitle = ProductTitled(PromptTexts::Portuguese().PasswordTitle);

const PromptKind Kinds[] = {
    {"TaskDialog", ConfirmationTitle,
     [](std::stop_token token) {
         return StartConfirmation(&ConfirmationDialog::HasTaskDialog, std::move(token));
     }},
    {"MessageBox", ConfirmationTitle,
     [](std::stop_token token) {
         return StartConfirmation(&NoTaskDialog, std::move(token));
     }},
    {"FilePicker", PickerTitle,
     [](std::stop_token token) -> std::function<bool()> {
         // For the picker and the password dialog, declined means an empty optional; the
         // confirmations answer false.
         auto answer = WindowsUserPrompts(0).ChooseCertificateFileAsync(u"pt", std::move(token));
         return [answer]() mutable {
             return WaitForCompletion(answer) && !answer.Get().has_value();
         };
     }},
    {"PasswordDialog", PasswordTitle,
     [](std::stop_token token) -> std::function<bool()> {
         auto answer = WindowsUserPrompts(0).RequestPasswordAsync({u"viz.p12", 1, 3, false, u"pt"}, std::move(token));
         return [answer]() mutable {
             return WaitForCompletion(answer) && !answer.Get().has_value();
         };
     }},
};

class PromptCancellationTest : public testing::TestWithParam<PromptKind> {};

TEST_P(PromptCancellationTest, CancellationClosesTheShownPromptAsDeclined) {
    std::stop_source cancellation;
    auto declined = GetParam().Start(cancellation.get_token());
    // Waiting for the window first makes sure the stop request meets a prompt already on screen.
    ASSERT_NE(WaitForWindow(GetParam().Title), nullptr);

    cancellation.request_stop();
    EXPECT_TRUE(declined());
}

TEST_P(PromptCancellationTest, TokenCancelledBeforehandClosesThePromptOnceItShows) {
    std::stop_source cancellation;
    cancellation.request_stop();
    // Doesn't look for the window, which may close again before a search could find it.
    EXPECT_TRUE(GetParam().Start(cancellation.get_token())());
}

// Uses each row's Name in the test name, so names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, PromptCancellationTest, testing::ValuesIn(Kinds),
                         [](const auto& instance) { return std::string(instance.param.Name); });

TEST(PromptCancellationTest, EachCancellationReachesOnlyItsOwnPrompt) {
    std::stop_source first;
    std::stop_source second;
    WindowsUserPrompts prompts(0);
    auto confirmation = prompts.ConfirmSignAsync(Request, first.get_token());
    HWND confirmationWindow = WaitForWindow(ConfirmationTitle);
    // Started while the confirmation is still open, so both prompts wait at the same time, each
    // with its own token.
    auto picker = prompts.ChooseCertificateFileAsync(u"pt", second.get_token());
    HWND pickerWindow = WaitForWindow(PickerTitle);
    ASSERT_NE(confirmationWindow, nullptr);
    ASSERT_NE(pickerWindow, nullptr);

    first.request_stop();
    ASSERT_TRUE(WaitForCompletion(confirmation));
    EXPECT_FALSE(confirmation.Get());
    // Checked after the confirmation has completed, when the first stop request has done its work;
    // the picker must be unanswered and its window still there.
    EXPECT_FALSE(picker.IsCompleted());
    EXPECT_NE(IsWindow(pickerWindow), 0);

    // Shows that the picker still reacts to its own token, and closes it before the test ends.
    second.request_stop();
    ASSERT_TRUE(WaitForCompletion(picker));
    EXPECT_FALSE(picker.Get().has_value());
}

} // namespace
} // namespace Korvane::Pallox::Platform::Windows::Testing
