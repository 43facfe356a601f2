/*
 * Pins the generated installer texts line by line, so a change in wording, order, spacing or line
 * ends shows up as a failing test. The include and the fragment are compared with written-out
 * expectations, while the file list is compared with what the builders return for the same
 * arguments. A separate test feeds AppendComponent special characters to show which inputs get
 * escaped. GUIDs are taken from the build configuration, so the tests do not depend on their
 * values.
 */
#include "RegistrationConfig.h"
#include "core/base/ArgumentErrors.h"
#include "registration/InstallerFiles.h"
#include "registration/NativeHostRegistration.h"

#include <gtest/gtest.h>

namespace Korvane::Pallox::Registration {
namespace {

// A well-formed Chromium id: 32 letters, the run a to p twice.
constexpr const char16_t* IdA = u"abcdefghijklmnopabcdefghijklmnop";

// Every line of a WiX file ends with CR LF, the last one included.
Text WixLines(std::initializer_list<TextView> lines) {
    Text text;
    for (const TextView line : lines) {
        text.append(line).append(u"\r\n");
    }
    return text;
}

// Puts the quotes around a configured value as AppendDefine does. It returns a Text, which lets
// the caller join it to literals with +.
Text Quoted(TextView text) {
    return Text(u"\"").append(text).append(u"\"");
}

// The channel is spelled out as prod in two places, the comment and the last define, so this
// expectation fits a build for that channel. The product name, folder and key are spelled out too,
// so a change to those constants must be made here as well.
TEST(InstallerFiles, ChannelIncludeHoldsTheBuildDefines) {
    EXPECT_EQ(InstallerFiles::ChannelInclude(),
              WixLines({
                  u"<?xml version=\"1.0\" encoding=\"utf-8\"?>",
                  u"<!-- GERADO por «korvane-pallox manifests» (canal prod). Não editar. -->",
                  u"<Include>",
                  u"  <?define ProductName = \"Korvane Varirovarove\" ?>",
                  u"  <?define UpgradeCode = " + Quoted(BuildConfig::UpgradeCode) + u" ?>",
                  u"  <?define HelperExeGuid = " + Quoted(BuildConfig::HelperExeGuid) + u" ?>",
                  u"  <?define InstallDirName = \"Pallox\" ?>",
                  u"  <?define ProductKey = \"Software\\Korvane\\Pallox\" ?>",
                  u"  <?define Channel = \"prod\" ?>",
                  u"</Include>",
              }));
}

// The expected long lines are literals split in two.
// NOLINTBEGIN(bugprone-suspicious-missing-comma)
TEST(InstallerFiles, FragmentInstallsBothManifestsAndWritesTheBrowserKeys) {
    // Copied into Text because + cannot join two literals or a literal and a view; one operand has
    // to be a string.
    const Text chromiumGuid(BuildConfig::ChromiumManifestGuid);
    const Text firefoxGuid(BuildConfig::FirefoxManifestGuid);
    // The Chromium component has two browser keys, Chrome then Edge, and each gives a value line
    // followed by its removal line. With the component's opening, file, product value and closing
    // that makes eight lines; Firefox has one key and so six. Swapping the keys in
    // NativeHostRegistration would fail here.
    EXPECT_EQ(
        InstallerFiles::NativeMessagingFragment(),
        WixLines({
            u"<?xml version=\"1.0\" encoding=\"utf-8\"?>",
            u"<!-- GERADO por «korvane-pallox manifests» a partir de NativeHostRegistration. Não editar. -->",
            u"<Wix xmlns=\"http://wixtoolset.org/schemas/v4/wxs\">",
            u"  <Fragment>",
            u"    <ComponentGroup Id=\"NativeMessagingHost\" Directory=\"INSTALLFOLDER\">",
            u"      <Component Id=\"ChromiumManifest\" Guid=\"" + chromiumGuid + u"\">",
            u"        <File Id=\"ChromiumManifestFile\" "
            u"Source=\"$(var.ManifestDir)\\pt.korvane.pallox.chromium.json\" />",
            u"        <RegistryValue Root=\"HKCU\" Key=\"Software\\Korvane\\Pallox\" Name=\"ChromiumManifest\" "
            u"Type=\"string\" Value=\"[#ChromiumManifestFile]\" KeyPath=\"yes\" />",
            u"        <RegistryValue Root=\"HKCU\" "
            u"Key=\"Software\\Google\\Chrome\\NativeMessagingHosts\\pt.korvane.pallox\" "
            u"Type=\"string\" Value=\"[#ChromiumManifestFile]\" />",
            u"        <RemoveRegistryKey Action=\"removeOnUninstall\" Root=\"HKCU\" "
            u"Key=\"Software\\Google\\Chrome\\NativeMessagingHosts\\pt.korvane.pallox\" />",
            u"        <RegistryValue Root=\"HKCU\" "
            u"Key=\"Software\\Microsoft\\Edge\\NativeMessagingHosts\\pt.korvane.pallox\" "
            u"Type=\"string\" Value=\"[#ChromiumManifestFile]\" />",
            u"        <RemoveRegistryKey Action=\"removeOnUninstall\" Root=\"HKCU\" "
            u"Key=\"Software\\Microsoft\\Edge\\NativeMessagingHosts\\pt.korvane.pallox\" />",
            u"      </Component>",
            u"      <Component Id=\"FirefoxManifest\" Guid=\"" + firefoxGuid + u"\">",
            u"        <File Id=\"FirefoxManifestFile\" Source=\"$(var.ManifestDir)\\pt.korvane.pallox.firefox.json\" "
            u"/>",
            u"        <RegistryValue Root=\"HKCU\" Key=\"Software\\Korvane\\Pallox\" Name=\"FirefoxManifest\" "
            u"Type=\"string\" Value=\"[#FirefoxManifestFile]\" KeyPath=\"yes\" />",
            u"        <RegistryValue Root=\"HKCU\" Key=\"Software\\Mozilla\\NativeMessagingHosts\\pt.korvane.pallox\" "
            u"Type=\"string\" Value=\"[#FirefoxManifestFile]\" />",
            u"        <RemoveRegistryKey Action=\"removeOnUninstall\" Root=\"HKCU\" "
            u"Key=\"Software\\Mozilla\\NativeMessagingHosts\\pt.korvane.pallox\" />",
            u"      </Component>",
            u"    </ComponentGroup>",
            u"  </Fragment>",
            u"</Wix>",
        }));
}

TEST(InstallerFiles, OnlyTheBrowserKeysAreEscapedForXml) {
    Text wix;
    // One key with all five characters that XmlEscaped replaces; the backslash between them and
    // the prefix has to come through unchanged.
    const std::array<TextView, 1> keys{u"Software\\<a>&\"b'"};
    // The other arguments hold special characters on purpose. C&1, G<1, F>1 and n'1.json must
    // reappear exactly as given, which fixes the rule that escaping covers the browser keys alone.
    // The result is not valid XML, and it is compared as text, not parsed.
    InstallerFiles::AppendComponent(wix, u"C&1", u"G<1", u"F>1", u"n'1.json", keys);
    EXPECT_EQ(wix, WixLines({
                       u"      <Component Id=\"C&1\" Guid=\"G<1\">",
                       u"        <File Id=\"F>1\" Source=\"$(var.ManifestDir)\\n'1.json\" />",
                       u"        <RegistryValue Root=\"HKCU\" Key=\"Software\\Korvane\\Pallox\" Name=\"C&1\" "
                       u"Type=\"string\" Value=\"[#F>1]\" KeyPath=\"yes\" />",
                       u"        <RegistryValue Root=\"HKCU\" Key=\"Software\\&lt;a&gt;&amp;&quot;b&apos;\" "
                       u"Type=\"string\" Value=\"[#F>1]\" />",
                       u"        <RemoveRegistryKey Action=\"removeOnUninstall\" Root=\"HKCU\" "
                       u"Key=\"Software\\&lt;a&gt;&amp;&quot;b&apos;\" />",
                       u"      </Component>",
                   }));
}

// NOLINTEND(bugprone-suspicious-missing-comma)

TEST(InstallerFiles, ListsTheManifestsWithTheBareExecutableNameThenTheWixFiles) {
    // Compares names, contents and order at once through the defaulted equality of InstallerFile.
    // The manifests are expected with korvane-pallox.exe and no folder, so a path slipping into
    // the executable's name would fail.
    const std::vector<InstallerFile> files = InstallerFiles::BuildInstallerFiles({IdA}, {u"f@x"});
    EXPECT_EQ(files, (std::vector<InstallerFile>{
                         {u"pt.korvane.pallox.chromium.json",
                          NativeHostRegistration::BuildChromiumManifest(u"korvane-pallox.exe", {IdA})},
                         {u"pt.korvane.pallox.firefox.json",
                          NativeHostRegistration::BuildFirefoxManifest(u"korvane-pallox.exe", {u"f@x"})},
                         {u"NativeMessagingHost.wxs", InstallerFiles::NativeMessagingFragment()},
                         {u"Channel.wxi", InstallerFiles::ChannelInclude()},
                     }));
    // A valid first id does not rescue the list: the second one, bad, is three letters long and
    // makes the whole call throw. The cast drops the result, which is marked nodiscard.
    EXPECT_THROW((void)InstallerFiles::BuildInstallerFiles({IdA, u"bad"}, {}), Core::Base::ArgumentException);
}

} // namespace
} // namespace Korvane::Pallox::Registration
