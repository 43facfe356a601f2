/*
 * Opens PKCS#12 bytes, bothering the user only when needed. It tries without a password first,
 * then asks and loads in turn until a load is Ok or the attempts run out. A cancelled question or
 * a last failed attempt leaves as a PalloxException.
 */
#include "core/host/Pkcs12Unlock.h"

#include "core/base/PalloxException.h"
#include "core/prompts/Interaction.h"

namespace Korvane::Pallox::Core::Host {

namespace {

constexpr std::int32_t MaxPasswordAttempts = 3;

// Holds only a reference, so the secret must outlive it.
class WipedOnExit {
public:
    explicit WipedOnExit(Base::SecretText& secret) noexcept : secret_(secret) {}
    WipedOnExit(const WipedOnExit&) = delete;
    WipedOnExit& operator=(const WipedOnExit&) = delete;
    ~WipedOnExit() { secret_.Wipe(); }

private:
    Base::SecretText& secret_;
};

// The guard wipes the password both on return and when Load throws, so the caller cannot use it
// again after this call.
Certificates::Pkcs12LoadResult LoadAndWipe(std::span<const std::uint8_t> data, Base::SecretText& password,
                                           const Certificates::IPkcs12Platform& platform,
                                           const PalloxOptions& options) {
    const WipedOnExit wiped(password);
    return Certificates::Pkcs12LoadResult::Load(data, &password, options.Pkcs12Limits, platform);
}

} // namespace

Certificates::Pkcs12LoadResult LoadWithPasswordAsync(std::span<const std::uint8_t> data, const Base::Text& fileName,
                                                     const Base::Text& language, Prompts::IUserPrompts& prompts,
                                                     const Certificates::IPkcs12Platform& platform,
                                                     const PalloxOptions& options, std::stop_token cancellationToken) {
    // A MAC that verifies does not settle it: if the load is still not Ok, control falls through
    // to the questions.
    if (Certificates::Pkcs12LoadResult::MacVerifiesWithoutPassword(data, options.Pkcs12Limits, platform)) {
        auto withoutPassword = Certificates::Pkcs12LoadResult::Load(data, nullptr, options.Pkcs12Limits, platform);
        if (withoutPassword.Status() == Certificates::Pkcs12LoadStatus::Ok) {
            return withoutPassword;
        }
    }
    // Attempt 1 is sent with false, attempts 2 and 3 with true, so a prompt can tell a retry from
    // the first question.
    bool previousAttemptWrong = false;
    for (std::int32_t attempt = 1; attempt <= MaxPasswordAttempts; ++attempt) {
        const Prompts::PasswordRequest request{fileName, attempt, MaxPasswordAttempts, previousAttemptWrong, language};
        // Each question gets the full time limit anew: at 120 seconds, three questions can take up
        // to 360 seconds.
        auto password = Prompts::Interaction::RunAsync<std::optional<Base::SecretText>>(
            [&](std::stop_token promptToken) { return prompts.RequestPasswordAsync(request, std::move(promptToken)); },
            options.InteractionTimeout, options.TimeProvider.get(), cancellationToken);
        // Cancelling ends the whole opening at once, whatever attempts are left.
        if (!password) {
            throw Base::PalloxException(Base::ErrorCodes::UserCancelled, "The user cancelled the password dialog.");
        }
        auto result = LoadAndWipe(data, *password, platform, options);
        if (result.Status() == Certificates::Pkcs12LoadStatus::Ok) {
            return result;
        }
        previousAttemptWrong = true;
    }
    throw Base::PalloxException(Base::ErrorCodes::WrongPassword, "Wrong certificate password.");
}

} // namespace Korvane::Pallox::Core::Host
