#pragma once

#include "registration/RegistrationRecords.h"

#include <array>

namespace Korvane::Pallox::Registration {

// The side-effect-free core of browser registration: the two host manifests and the plan of files and
// per-user registry keys that makes the browsers of one platform find them. Argument errors are
// Core::Base::ArgumentException with the offending parameter's name.
class NativeHostRegistration {
public:
    static constexpr TextView HostName = u"pt.korvane.pallox";
    static constexpr TextView Description =
        u"Korvane Varirovarove: assinatura com o certificado digital do próprio signatário";
    static constexpr TextView HostType = u"stdio";
    // Below the current user's hive; the host name is the last component of each.
    static constexpr std::array<TextView, 2> WindowsChromiumKeys{
        u"Software\\Google\\Chrome\\NativeMessagingHosts\\pt.korvane.pallox",
        u"Software\\Microsoft\\Edge\\NativeMessagingHosts\\pt.korvane.pallox",
    };
    static constexpr TextView FirefoxKey = u"Software\\Mozilla\\NativeMessagingHosts\\pt.korvane.pallox";

    // Exactly 32 letters from "a" to "p".
    [[nodiscard]] static bool IsChromeExtensionId(TextView id) noexcept;

    // Every id is checked before repeats are dropped; the first bad one fails the call.
    [[nodiscard]] static Text BuildChromiumManifest(TextView hostPath, const std::vector<Text>& chromiumExtensionIds);
    // Firefox ids are written as given, repeats dropped.
    [[nodiscard]] static Text BuildFirefoxManifest(TextView hostPath, const std::vector<Text>& firefoxExtensionIds);

    // hostPath is already absolute. localAppData is needed only for the Windows layout.
    [[nodiscard]] static RegistrationPlan BuildPlan(HostPlatform platform, TextView home, TextView localAppData,
                                                    TextView hostPath, const std::vector<Text>& chromiumExtensionIds,
                                                    const std::vector<Text>& firefoxExtensionIds);
};

} // namespace Korvane::Pallox::Registration
