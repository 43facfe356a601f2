// Run without any display: neither dialog can be shown.
#include "core/prompts/NoSigningActivity.h"
#include "core/prompts/PromptUnavailableException.h"
#include "platform/windows/HelperDialogHost.h"
#include "platform/windows/SigningActivityWindow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Korvane::Pallox::Platform::Windows {
namespace {

using Core::Prompts::PromptTexts;

// Only the two ends of the text are matched, because the error number between them depends on the
// system.
TEST(WithoutDisplay, ThePasswordDialogIsUnavailable) {
    const Core::Prompts::PasswordRequest request{u"a.p12", 1, 3, false, u"pt"};
    EXPECT_THAT([&] { (void)HelperDialogHost::ShowPassword(PromptTexts::Portuguese(), request, nullptr); },
                testing::ThrowsMessage<Core::Prompts::PromptUnavailableException>(
                    testing::AllOf(testing::StartsWith("DialogBoxIndirectParamW failed ("), testing::EndsWith(")."))));
}

TEST(WithoutDisplay, SigningGoesOnWithoutTheWindow) {
    // Capturing has to start before Show, which writes its notice while it runs.
    testing::internal::CaptureStderr();
    const auto activity = SigningActivityWindow::Show({u"https://sign.korvane.example", 1, u"pt"}, nullptr);
    // A window that can't be shown gives the shared do-nothing activity instead of an exception,
    // so the caller can go on without a special case.
    EXPECT_EQ(activity, Core::Prompts::NoSigningActivity::Instance());
    // The fragment is plain ASCII, so the match doesn't depend on how accented letters are
    // encoded.
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("indispon"));
}

} // namespace
} // namespace Korvane::Pallox::Platform::Windows
