#include "RegistrationConfig.h"
#include "cli/CliUsageException.h"
#include "cli/testing/StringTextWriter.h"
#include "registration/CliCommands.h"
#include "registration/NativeHostRegistration.h"
#include "registration/tests/RegistrationState.h"
#include "registration/windows/SystemPaths.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace Korvane::Pallox::Registration {
namespace {

namespace fs = std::filesystem;
using Core::Base::Utf8FromUtf16;
using Testing::DefaultValue;

// Ids are 32 letters from a to p; this one runs through all sixteen letters twice.
const Text IdA = u"abcdefghijklmnopabcdefghijklmnop";
const Text IdB = u"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";
const Text ChromeKey(NativeHostRegistration::WindowsChromiumKeys[0]);
const Text EdgeKey(NativeHostRegistration::WindowsChromiumKeys[1]);
const Text FirefoxKey(NativeHostRegistration::FirefoxKey);

// Binary mode keeps CR LF as it is on disk. A file that cannot be opened reads as empty, so it is
// the comparison that fails, not the read.
std::string ReadBytes(const Text& path) {
    std::ifstream file(fs::path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The lines as the commands print them, each ended by CR LF.
Text Printed(std::initializer_list<Text> lines) {
    Text text;
    for (const Text& line : lines) {
        text += line + u"\r\n";
    }
    return text;
}

// Runs install or uninstall in the prefix's real registry and local application data, each test from a
// state without the host's keys and folder.
class InstallCommand : public testing::Test {
protected:
    void SetUp() override { RemoveRegistration(); }
    void TearDown() override { RemoveRegistration(); }

    void RemoveRegistration() const {
        for (const Text& key : {ChromeKey, EdgeKey, FirefoxKey}) {
            RegDeleteTreeW(HKEY_CURRENT_USER, Platform::Win32::AsWide(key));
        }
        fs::remove_all(fs::path(korvaneFolder_));
    }

    static Text Run(const std::vector<Text>& args, bool uninstall) {
        Cli::Testing::StringTextWriter out;
        EXPECT_EQ(CliCommands::Install(args, out, uninstall), 0);
        return out.Written();
    }

    // True only if the folder and all three default values are absent, so a partial installation
    // counts as registered.
    [[nodiscard]] bool NothingRegistered() const {
        return !fs::exists(fs::path(korvaneFolder_)) && !DefaultValue(ChromeKey) && !DefaultValue(EdgeKey) &&
               !DefaultValue(FirefoxKey);
    }

    const Text localAppData_ = SystemPaths::LocalAppDataFolder();
    const Text korvaneFolder_ = localAppData_ + u"\\Korvane";
    const Text chromiumPath_ = korvaneFolder_ + u"\\Pallox\\pt.korvane.pallox.chromium.json";
    const Text firefoxPath_ = korvaneFolder_ + u"\\Pallox\\pt.korvane.pallox.firefox.json";
};

TEST_F(InstallCommand, DryRunsPrintTheSixLinesAndChangeNothing) {
    const Text host = u"Z:\\opt\\korvane-pallox.exe";
    const std::vector<Text> args{u"--host-path", host, u"--chrome-extension-id", IdA, u"--dry-run"};
    EXPECT_EQ(Run(args, false), Printed({
                                    u"escrever " + chromiumPath_,
                                    u"escrever " + firefoxPath_,
                                    u"registar HKCU\\" + ChromeKey,
                                    u"registar HKCU\\" + EdgeKey,
                                    u"registar HKCU\\" + FirefoxKey,
                                    u"Host pt.korvane.pallox registado para " + host + u".",
                                }));
    // Must be checked before the real installation that follows, which creates the files and keys.
    EXPECT_TRUE(NothingRegistered());

    (void)Run({u"--host-path", host, u"--chrome-extension-id", IdA}, false);
    // The dry uninstall needs an installation to leave alone. A second blank pads "remover" to
    // nine characters, the width of "escrever" and "registar" with their one blank.
    EXPECT_EQ(Run(args, true), Printed({
                                   u"remover  " + chromiumPath_,
                                   u"remover  " + firefoxPath_,
                                   u"remover  HKCU\\" + ChromeKey,
                                   u"remover  HKCU\\" + EdgeKey,
                                   u"remover  HKCU\\" + FirefoxKey,
                                   u"Host removido.",
                               }));
    EXPECT_TRUE(fs::exists(fs::path(chromiumPath_)));
    EXPECT_TRUE(fs::exists(fs::path(firefoxPath_)));
    EXPECT_EQ(DefaultValue(FirefoxKey), firefoxPath_);
}

TEST_F(InstallCommand, WritesTheManifestsForTheAbsoluteHostPathThenTheKeys) {
    // The last --host-path counts, made absolute against the current folder.
    const Text host = fs::current_path().u16string() + u"\\bin\\host.exe";
    const Text firefoxDefault(BuildConfig::FirefoxExtensionId);
    // The part sub\.. cancels out, which leaves bin\host.exe below the current folder.
    const Text written = Run({u"--host-path", u"ignored.exe", u"--host-path", u"sub\\..\\bin\\host.exe",
                              u"--chrome-extension-id", IdA, u"--edge-extension-id", IdB, u"--firefox-extension-id",
                              u"other@x.example", u"--firefox-extension-id", firefoxDefault},
                             false);
    // The leading CR LF pins the sentence to a line of its own.
    EXPECT_TRUE(written.ends_with(u"\r\nHost pt.korvane.pallox registado para " + host + u".\r\n"))
        << Utf8FromUtf16(written);
    EXPECT_EQ(ReadBytes(chromiumPath_), Utf8FromUtf16(NativeHostRegistration::BuildChromiumManifest(host, {IdA, IdB})));
    // The build's Firefox id comes first and only once, although the command line gives it after
    // the other one.
    EXPECT_EQ(ReadBytes(firefoxPath_),
              Utf8FromUtf16(NativeHostRegistration::BuildFirefoxManifest(host, {firefoxDefault, u"other@x.example"})));
    // Chrome and Edge share one Chromium manifest, so both keys hold the same path.
    EXPECT_EQ(DefaultValue(ChromeKey), chromiumPath_);
    EXPECT_EQ(DefaultValue(EdgeKey), chromiumPath_);
    EXPECT_EQ(DefaultValue(FirefoxKey), firefoxPath_);
}

TEST_F(InstallCommand, WithoutHostPathTheRunningExecutableIsRegistered) {
    const std::optional<Text> self = SystemPaths::RunningExecutable();
    ASSERT_TRUE(self);
    EXPECT_TRUE(Run({u"--chrome-extension-id", IdA}, false).ends_with(u" registado para " + *self + u".\r\n"));
    EXPECT_EQ(ReadBytes(chromiumPath_), Utf8FromUtf16(NativeHostRegistration::BuildChromiumManifest(*self, {IdA})));
}

TEST_F(InstallCommand, UninstallLeavesAFolderAtAManifestsPathAndRemovesTheRest) {
    // Empty, and with a file inside.
    for (const bool withFile : {false, true}) {
        (void)Run({u"--chrome-extension-id", IdA}, false);
        fs::remove(fs::path(chromiumPath_));
        fs::create_directory(fs::path(chromiumPath_));
        if (withFile) {
            std::ofstream(fs::path(chromiumPath_) / "inside.txt") << "kept";
        }
        EXPECT_TRUE(Run({u"--chrome-extension-id", IdA}, true).ends_with(u"\r\nHost removido.\r\n"));
        EXPECT_TRUE(fs::is_directory(fs::path(chromiumPath_))) << withFile;
        EXPECT_EQ(fs::exists(fs::path(chromiumPath_) / "inside.txt"), withFile);
        EXPECT_FALSE(fs::exists(fs::path(firefoxPath_))) << withFile;
        EXPECT_FALSE(DefaultValue(ChromeKey) || DefaultValue(EdgeKey) || DefaultValue(FirefoxKey)) << withFile;
        RemoveRegistration();
    }
}

TEST_F(InstallCommand, UsageErrorsPrintAndChangeNothing) {
    // The message is the start of the expected text and not always the whole of it: the
    // invalid-path case stops after the colon.
    struct Case {
        std::vector<Text> args;
        std::string message;
    };
    const Case cases[] = {
        // No id from the build nor from the command line, for uninstall too.
        {{}, "o canal de produção precisa dos IDs das extensões publicadas"},
        {{u"--chrome-extension-id="},
         "'' is not a Chrome/Edge extension id (32 letters a-p). "
         "(parâmetro: chromiumExtensionIds)"},
        {{u"--chrome-extension-id", IdA, u"--edge-extension-id", u"ABC"},
         "'ABC' is not a Chrome/Edge extension id (32 letters a-p). (parâmetro: chromiumExtensionIds)"},
        {{u"--dry-run=yes"}, "--dry-run não leva valor"},
        {{u"--out", u"x"}, "opção desconhecida: --out"},
        {{u"--host-path"}, "--host-path precisa de um valor"},
        {{u"--host-path=", u"--chrome-extension-id", IdA}, "--host-path não é um caminho válido: "},
    };
    // Both directions must refuse the same arguments, so uninstall checks ids and host path as
    // install does.
    for (const bool uninstall : {false, true}) {
        for (const Case& test : cases) {
            Cli::Testing::StringTextWriter out;
            try {
                (void)CliCommands::Install(test.args, out, uninstall);
                // Reached only when the command returned instead of throwing.
                ADD_FAILURE() << "accepted: " << test.message;
            } catch (const Cli::CliUsageException& error) {
                EXPECT_TRUE(error.Message().starts_with(test.message)) << error.Message();
            }
            // No output and no registration show that the arguments are checked in full before the
            // first action.
            EXPECT_TRUE(out.Written().empty());
            EXPECT_TRUE(NothingRegistered());
        }
    }
}

} // namespace
} // namespace Korvane::Pallox::Registration
