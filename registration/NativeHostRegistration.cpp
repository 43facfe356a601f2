#include "registration/NativeHostRegistration.h"

#include "core/base/ArgumentErrors.h"
#include "registration/PlatformPaths.h"
#include "registration/RegistrationJsonContext.h"

#include <algorithm>

namespace Korvane::Pallox::Registration {

namespace {

using Core::Base::ArgumentException;

// Keeps the first occurrence of each value and the order of first appearance, so B, A, B gives B,
// A. The comparison is exact, including case. Each value is searched for among those kept, which
// suits short lists.
std::vector<Text> WithoutRepeats(const std::vector<Text>& values) {
    std::vector<Text> kept;
    for (const Text& value : values) {
        if (std::find(kept.begin(), kept.end(), value) == kept.end()) {
            kept.push_back(value);
        }
    }
    return kept;
}

// The suffix brings its own dot: ".firefox.json" gives pt.korvane.pallox.firefox.json.
Text ManifestFileName(TextView suffix) {
    return Text(NativeHostRegistration::HostName).append(suffix);
}

RegistrationPlan WindowsPlan(TextView localAppData, const Text& chromium, const Text& firefox) {
    // Without this check Join would return the relative path Korvane\Pallox, and the registry
    // entries would then name relative files.
    if (localAppData.empty()) {
        throw ArgumentException("LOCALAPPDATA is required on Windows.", "localAppData");
    }
    constexpr HostPlatform platform = HostPlatform::Windows;
    const Text folder = PlatformPaths::Join(platform, localAppData, {u"Korvane", u"Pallox"});
    // Both manifests share one folder on Windows, so the browser family has to be part of the file
    // name.
    const Text chromiumPath = PlatformPaths::Join(platform, folder, {ManifestFileName(u".chromium.json")});
    const Text firefoxPath = PlatformPaths::Join(platform, folder, {ManifestFileName(u".firefox.json")});
    RegistrationPlan plan{{{chromiumPath, chromium}, {firefoxPath, firefox}}, {}};
    // Each Chromium key points to the same file, so one manifest serves them all.
    for (const TextView key : NativeHostRegistration::WindowsChromiumKeys) {
        plan.RegistryEntries.push_back({Text(key), chromiumPath});
    }
    plan.RegistryEntries.push_back({Text(NativeHostRegistration::FirefoxKey), firefoxPath});
    return plan;
}

// The four manifest folders of macOS or Linux, the Firefox one last; the Chromium text goes in the others.
RegistrationPlan UnixPlan(HostPlatform platform, TextView home, const Text& chromium, const Text& firefox) {
    // The position decides the content: the loop below gives the Firefox text to the last folder.
    // A further Chromium folder has to go before it, with the array size raised to match.
    std::array<Text, 4> folders;
    if (platform == HostPlatform::MacOS) {
        const Text support = PlatformPaths::Join(platform, home, {u"Library", u"Application Support"});
        folders = {
            PlatformPaths::Join(platform, support, {u"Google", u"Chrome", u"NativeMessagingHosts"}),
            PlatformPaths::Join(platform, support, {u"Chromium", u"NativeMessagingHosts"}),
            PlatformPaths::Join(platform, support, {u"Microsoft Edge", u"NativeMessagingHosts"}),
            PlatformPaths::Join(platform, support, {u"Mozilla", u"NativeMessagingHosts"}),
        };
    } else {
        folders = {
            PlatformPaths::Join(platform, home, {u".config", u"google-chrome", u"NativeMessagingHosts"}),
            PlatformPaths::Join(platform, home, {u".config", u"chromium", u"NativeMessagingHosts"}),
            PlatformPaths::Join(platform, home, {u".config", u"microsoft-edge", u"NativeMessagingHosts"}),
            PlatformPaths::Join(platform, home, {u".mozilla", u"native-messaging-hosts"}),
        };
    }
    // The same name works everywhere because no two manifests share a folder in this layout.
    const Text fileName = ManifestFileName(u".json");
    RegistrationPlan plan;
    for (std::size_t index = 0; index < folders.size(); ++index) {
        // With four folders this is true for index 3 alone.
        const bool isFirefox = index + 1 == folders.size();
        plan.Files.push_back(
            {PlatformPaths::Join(platform, folders[index], {fileName}), isFirefox ? firefox : chromium});
    }
    return plan;
}

} // namespace

bool NativeHostRegistration::IsChromeExtensionId(TextView id) noexcept {
    // The length test is also what refuses an empty id, since all_of is true for an empty range.
    return id.size() == 32 &&
           std::all_of(id.begin(), id.end(), [](char16_t unit) { return unit >= u'a' && unit <= u'p'; });
}

Text NativeHostRegistration::BuildChromiumManifest(TextView hostPath, const std::vector<Text>& chromiumExtensionIds) {
    for (const Text& id : chromiumExtensionIds) {
        if (!IsChromeExtensionId(id)) {
            throw ArgumentException("'" + Core::Base::Utf8FromUtf16(id) +
                                        "' is not a Chrome/Edge extension id (32 letters a-p).",
                                    "chromiumExtensionIds");
        }
    }
    std::vector<Text> origins;
    for (const Text& id : WithoutRepeats(chromiumExtensionIds)) {
        origins.push_back(u"chrome-extension://" + id + u"/");
    }
    return RegistrationJsonContext::Write(
        ChromiumHostManifest{Text(HostName), Text(Description), Text(hostPath), Text(HostType), std::move(origins)});
}

Text NativeHostRegistration::BuildFirefoxManifest(TextView hostPath, const std::vector<Text>& firefoxExtensionIds) {
    return RegistrationJsonContext::Write(FirefoxHostManifest{Text(HostName), Text(Description), Text(hostPath),
                                                              Text(HostType), WithoutRepeats(firefoxExtensionIds)});
}

RegistrationPlan NativeHostRegistration::BuildPlan(HostPlatform platform, TextView home, TextView localAppData,
                                                   TextView hostPath, const std::vector<Text>& chromiumExtensionIds,
                                                   const std::vector<Text>& firefoxExtensionIds) {
    const Text chromium = BuildChromiumManifest(hostPath, chromiumExtensionIds);
    const Text firefox = BuildFirefoxManifest(hostPath, firefoxExtensionIds);
    switch (platform) {
    case HostPlatform::Windows:
        return WindowsPlan(localAppData, chromium, firefox);
    case HostPlatform::MacOS:
        return UnixPlan(HostPlatform::MacOS, home, chromium, firefox);
    // Passes Linux rather than the value received, so an unlisted value such as 7 goes no further
    // than this switch.
    default:
        return UnixPlan(HostPlatform::Linux, home, chromium, firefox);
    }
}

} // namespace Korvane::Pallox::Registration
