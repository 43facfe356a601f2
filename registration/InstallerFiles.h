#pragma once

#include "registration/RegistrationRecords.h"

#include <span>

namespace Korvane::Pallox::Registration {

// One generated input of the installer build.
struct InstallerFile {
    Text FileName;
    Text Content;
    friend bool operator==(const InstallerFile&, const InstallerFile&) = default;
};

// The four inputs that tie the installer to the registration: the two manifests naming the executable by
// its bare file name (the installer puts them beside it), a WiX fragment that installs them and writes
// the per-user browser keys, and a WiX include with the build's defines. Every WiX line ends with CR LF.
class InstallerFiles {
public:
    static constexpr TextView ExecutableFileName = u"korvane-pallox.exe";
    static constexpr TextView ProductName = u"Korvane Varirovarove";
    static constexpr TextView InstallDirName = u"Pallox";
    static constexpr TextView ProductKey = u"Software\\Korvane\\Pallox";

    // Chromium manifest, Firefox manifest, "NativeMessagingHost.wxs", "Channel.wxi"; a bad Chromium id
    // fails before any WiX text is built.
    [[nodiscard]] static std::vector<InstallerFile> BuildInstallerFiles(const std::vector<Text>& chromiumExtensionIds,
                                                                        const std::vector<Text>& firefoxExtensionIds);

    [[nodiscard]] static Text ChannelInclude();
    [[nodiscard]] static Text NativeMessagingFragment();

    // One manifest's component: its file, its value under the product key and, for each browser key (XML
    // escaped), the key's default value and its removal on uninstall.
    static void AppendComponent(Text& wix, TextView componentId, TextView componentGuid, TextView fileId,
                                TextView fileName, std::span<const TextView> browserKeys);
};

} // namespace Korvane::Pallox::Registration
