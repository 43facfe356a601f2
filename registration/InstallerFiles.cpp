/*
 * Builds the texts of the installer's inputs in memory and leaves writing them to the caller.
 * BuildInstallerFiles gets the two manifests from NativeHostRegistration and pairs them with the
 * WiX fragment and include made here. The fragment is put together from one AppendComponent call
 * per browser family, and its file names come from the same helper as the list's, so the installer
 * looks for the names that were written. There is no shared state: the append helpers extend the
 * text they are handed.
 */
#include "registration/InstallerFiles.h"

#include "RegistrationConfig.h"
#include "cli/BuildInfo.h"
#include "registration/NativeHostRegistration.h"

namespace Korvane::Pallox::Registration {

namespace {

// The declared encoding has to match the bytes on disk, and GeneratedFiles::Write encodes these
// texts as UTF-8.
constexpr TextView XmlDeclaration = u"<?xml version=\"1.0\" encoding=\"utf-8\"?>";

void AppendLine(Text& wix, TextView line) {
    wix += line;
    wix += u"\r\n";
}

// Escapes in a single pass into a new text, so the ampersand of an entity just added is not
// escaped again: a<&b becomes a&lt;&amp;b. The five characters are single UTF-16 units, so
// surrogate pairs pass through intact.
Text XmlEscaped(TextView text) {
    Text escaped;
    for (const char16_t unit : text) {
        switch (unit) {
        case u'<':
            escaped += u"&lt;";
            break;
        case u'>':
            escaped += u"&gt;";
            break;
        case u'"':
            escaped += u"&quot;";
            break;
        case u'\'':
            escaped += u"&apos;";
            break;
        case u'&':
            escaped += u"&amp;";
            break;
        default:
            escaped += unit;
        }
    }
    return escaped;
}

// The value goes between the quotes as it stands, so it must not hold a double quote. Channel with
// prod gives <?define Channel = "prod" ?>, indented by two spaces.
void AppendDefine(Text& wix, TextView name, TextView value) {
    AppendLine(wix, Text(u"  <?define ").append(name).append(u" = \"").append(value).append(u"\" ?>"));
}

// The host name pt.korvane.pallox with .chromium.json gives pt.korvane.pallox.chromium.json.
Text ManifestFileName(TextView suffix) {
    return Text(NativeHostRegistration::HostName).append(suffix);
}

} // namespace

std::vector<InstallerFile> InstallerFiles::BuildInstallerFiles(const std::vector<Text>& chromiumExtensionIds,
                                                               const std::vector<Text>& firefoxExtensionIds) {
    Text chromium = NativeHostRegistration::BuildChromiumManifest(ExecutableFileName, chromiumExtensionIds);
    Text firefox = NativeHostRegistration::BuildFirefoxManifest(ExecutableFileName, firefoxExtensionIds);
    Text fragment = NativeMessagingFragment();
    Text include = ChannelInclude();
    // Callers write and print the files in this order, so changing it changes the command's
    // output.
    return {
        {ManifestFileName(u".chromium.json"), std::move(chromium)},
        {ManifestFileName(u".firefox.json"), std::move(firefox)},
        {u"NativeMessagingHost.wxs", std::move(fragment)},
        {u"Channel.wxi", std::move(include)},
    };
}

Text InstallerFiles::ChannelInclude() {
    Text wix;
    AppendLine(wix, XmlDeclaration);
    AppendLine(wix, Text(u"<!-- GERADO por «korvane-pallox manifests» (canal ")
                        .append(Cli::BuildInfo::Channel)
                        .append(u"). Não editar. -->"));
    AppendLine(wix, u"<Include>");
    // These names are what the installer sources refer to as $(var.Name); renaming one here breaks
    // such a reference.
    AppendDefine(wix, u"ProductName", ProductName);
    AppendDefine(wix, u"UpgradeCode", BuildConfig::UpgradeCode);
    AppendDefine(wix, u"HelperExeGuid", BuildConfig::HelperExeGuid);
    AppendDefine(wix, u"InstallDirName", InstallDirName);
    AppendDefine(wix, u"ProductKey", ProductKey);
    AppendDefine(wix, u"Channel", Cli::BuildInfo::Channel);
    AppendLine(wix, u"</Include>");
    return wix;
}

Text InstallerFiles::NativeMessagingFragment() {
    Text wix;
    AppendLine(wix, XmlDeclaration);
    AppendLine(wix, u"<!-- GERADO por «korvane-pallox manifests» a partir de NativeHostRegistration. Não editar. -->");
    AppendLine(wix, u"<Wix xmlns=\"http://wixtoolset.org/schemas/v4/wxs\">");
    AppendLine(wix, u"  <Fragment>");
    AppendLine(wix, u"    <ComponentGroup Id=\"NativeMessagingHost\" Directory=\"INSTALLFOLDER\">");
    // The component id doubles as the value name under the product key, so the two components must
    // keep different ids.
    AppendComponent(wix, u"ChromiumManifest", BuildConfig::ChromiumManifestGuid, u"ChromiumManifestFile",
                    ManifestFileName(u".chromium.json"), NativeHostRegistration::WindowsChromiumKeys);
    // AppendComponent takes a span, so the single Firefox key is wrapped in an array that outlives
    // the call.
    const std::array<TextView, 1> firefoxKeys{NativeHostRegistration::FirefoxKey};
    AppendComponent(wix, u"FirefoxManifest", BuildConfig::FirefoxManifestGuid, u"FirefoxManifestFile",
                    ManifestFileName(u".firefox.json"), firefoxKeys);
    AppendLine(wix, u"    </ComponentGroup>");
    AppendLine(wix, u"  </Fragment>");
    AppendLine(wix, u"</Wix>");
    return wix;
}

// The ids, the GUID and the file name are inserted unescaped and must already be fit for an XML
// attribute; the browser keys may hold any of the five special characters.
void InstallerFiles::AppendComponent(Text& wix, TextView componentId, TextView componentGuid, TextView fileId,
                                     TextView fileName, std::span<const TextView> browserKeys) {
    // Windows Installer replaces [#ChromiumManifestFile] with the installed path of the file that
    // has that id, so this must stay the same id as in the File element below.
    const Text fileValue = Text(u"[#").append(fileId).append(u"]");
    AppendLine(
        wix,
        Text(u"      <Component Id=\"").append(componentId).append(u"\" Guid=\"").append(componentGuid).append(u"\">"));
    AppendLine(wix, Text(u"        <File Id=\"")
                        .append(fileId)
                        .append(u"\" Source=\"$(var.ManifestDir)\\")
                        .append(fileName)
                        .append(u"\" />"));
    // This value is the component's key path, by which Windows Installer tells whether the
    // component is present. The browser values below carry no KeyPath, as a component has a single
    // one.
    AppendLine(wix, Text(u"        <RegistryValue Root=\"HKCU\" Key=\"")
                        .append(ProductKey)
                        .append(u"\" Name=\"")
                        .append(componentId)
                        .append(u"\" Type=\"string\" Value=\"")
                        .append(fileValue)
                        .append(u"\" KeyPath=\"yes\" />"));
    for (const TextView browserKey : browserKeys) {
        const Text key = XmlEscaped(browserKey);
        // Without a Name attribute the value is the key's default value, which is where browsers
        // look for the manifest path.
        AppendLine(wix, Text(u"        <RegistryValue Root=\"HKCU\" Key=\"")
                            .append(key)
                            .append(u"\" Type=\"string\" Value=\"")
                            .append(fileValue)
                            .append(u"\" />"));
        // Removes the whole key on uninstall, not just the value written above, so no empty key
        // stays behind.
        AppendLine(wix, Text(u"        <RemoveRegistryKey Action=\"removeOnUninstall\" Root=\"HKCU\" Key=\"")
                            .append(key)
                            .append(u"\" />"));
    }
    AppendLine(wix, u"      </Component>");
}

} // namespace Korvane::Pallox::Registration
