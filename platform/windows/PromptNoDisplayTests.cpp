/*
 * Covers prompts whose dialogs cannot be shown: a confirmation counts as refused, a file choice
 * comes back empty, and a password request fails. Each request is started asynchronously and its
 * outcome is read with Get, so the exception must come out of Get and not out of
 * RequestPasswordAsync, which is called outside EXPECT_THROW.
 */
#include "core/prompts/PromptUnavailableException.h"
#include "platform/windows/WindowsUserPrompts.h"

#include <gtest/gtest.h>

namespace Korvane::Pallox::Platform::Windows {
namespace {

// This program runs without any display, so no dialog can come up.
TEST(PromptNoDisplayTest, ConfirmationThatCannotShowIsDeclined) {
    WindowsUserPrompts prompts(0);
    auto answer = prompts.ConfirmSignAsync(
        {u"https://sign.korvane.example", u"Viz Odiza", u"EC Teste", {u"contrato.pdf"}, u"pt"}, std::stop_token{});
    EXPECT_FALSE(answer.Get());
}

TEST(PromptNoDisplayTest, FilePickerThatCannotShowAnswersNone) {
    WindowsUserPrompts prompts(0);
    auto answer = prompts.ChooseCertificateFileAsync(u"pt", std::stop_token{});
    EXPECT_FALSE(answer.Get().has_value());
}

TEST(PromptNoDisplayTest, PasswordDialogThatCannotShowIsUnavailable) {
    WindowsUserPrompts prompts(0);
    auto answer = prompts.RequestPasswordAsync({u"viz.p12", 1, 3, false, u"pt"}, std::stop_token{});
    EXPECT_THROW((void)answer.Get(), Core::Prompts::PromptUnavailableException);
}

} // namespace
} // namespace Korvane::Pallox::Platform::Windows
