/*
 * Checks which signing activity an implementation of the prompts gets when it brings no window of
 * its own. The test class answers the three questions at once and leaves BeginSigningActivity to
 * the interface. The one test calls that inherited method twice, disposing of the result in
 * between, to see that both calls hand out the same shared object.
 */
#include "core/prompts/IUserPrompts.h"
#include "core/prompts/NoSigningActivity.h"

#include <gtest/gtest.h>

namespace Korvane::Pallox::Core::Prompts {
namespace {

// Prompts without a signing window of their own, like the console's.
class WindowlessPrompts final : public IUserPrompts {
public:
    Base::Completion<bool> ConfirmSignAsync(const SignConfirmationRequest& /*request*/,
                                            std::stop_token /*token*/) override {
        return Base::Completion<bool>::FromResult(true);
    }
    Base::Completion<std::optional<Base::Text>> ChooseCertificateFileAsync(const std::optional<Base::Text>& /*lang*/,
                                                                           std::stop_token /*token*/) override {
        return Base::Completion<std::optional<Base::Text>>::FromResult(std::nullopt);
    }
    Base::Completion<std::optional<Base::SecretText>> RequestPasswordAsync(const PasswordRequest& /*request*/,
                                                                           std::stop_token /*token*/) override {
        return Base::Completion<std::optional<Base::SecretText>>::FromResult(std::nullopt);
    }
};

TEST(UserPrompts, WithoutASigningWindowEverySigningGetsTheSharedNoSigningActivity) {
    WindowlessPrompts prompts;
    const SigningActivityRequest request{
        .Origin = u"https://sign.korvane.example", .DocumentCount = 1, .Language = u"pt"};
    const auto first = prompts.BeginSigningActivity(request);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, NoSigningActivity::Instance());
    first->Dispose();
    first->Dispose();
    // The activity has been disposed of twice by now, so this also shows that disposal neither
    // uses up nor replaces the shared instance.
    const auto second = prompts.BeginSigningActivity(request);
    EXPECT_EQ(second, first);
    second->Dispose();
}

} // namespace
} // namespace Korvane::Pallox::Core::Prompts
