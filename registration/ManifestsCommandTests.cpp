/*
 * Runs the manifests command against real folders and checks the files, the printed lines and the
 * exceptions. The fixture gives each test its own folder below the system's temporary one and
 * removes it afterwards. Run covers the calls that must succeed; tests of failures call the
 * command directly with their own writer, so that they can look at what was printed before the
 * exception. Expected contents come from InstallerFiles, whose wording has its own tests.
 */
#include "RegistrationConfig.h"
#include "cli/CliUsageException.h"
#include "cli/testing/StringTextWriter.h"
#include "core/base/ArgumentErrors.h"
#include "registration/CliCommands.h"
#include "registration/InstallerFiles.h"
#include "registration/PlatformPaths.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace Korvane::Pallox::Registration {
namespace {

namespace fs = std::filesystem;
using Cli::CliUsageException;
using Core::Base::Utf8FromUtf16;

constexpr const char16_t* IdA = u"abcdefghijklmnopabcdefghijklmnop";
// Also well-formed, and different from IdA, so that order and repeats can be told apart.
constexpr const char16_t* IdB = u"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";

// Binary mode keeps the CR LF pairs as they are on Windows. A file that cannot be opened reads as
// an empty string, so a missing file fails the comparison rather than throwing.
std::string ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class ManifestsCommand : public testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder's, so tests of this fixture do not meet in one
        // folder.
        root_ = fs::temp_directory_path() /
                ("korvane-manifests-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was cut short may have left its folder; old files would upset the checks on
        // which files exist.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // A folder below this test's own, as the command line would give it.
    [[nodiscard]] Text Folder(TextView name) const {
        return PlatformPaths::Join(BuildPlatform, root_.u16string(), {name});
    }

    // Expects exit code 0 and returns the printed text; an exception is not caught and fails the
    // calling test.
    static Text Run(const std::vector<Text>& args) {
        Cli::Testing::StringTextWriter out;
        EXPECT_EQ(CliCommands::Manifests(args, out), 0);
        return out.Written();
    }

    fs::path root_;
};

TEST_F(ManifestsCommand, WritesTheFourFilesAndPrintsALineAfterEach) {
    // Missing parents are made; the folder's name is not ASCII.
    const Text out = Folder(u"sa\u00EDda/out");
    const std::vector<InstallerFile> expected =
        InstallerFiles::BuildInstallerFiles({IdA}, {Text(BuildConfig::FirefoxExtensionId)});
    Text lines;
    for (const InstallerFile& file : expected) {
        lines += u"escrever " + PlatformPaths::Join(BuildPlatform, out, {file.FileName}) + u"\r\n";
    }
    // An existing longer file is replaced whole.
    fs::create_directories(fs::path(out));
    // At 4096 characters this is meant to be longer than the real include, so a write that did not
    // replace the whole file would leave trailing x characters. The temporary stream closes at the
    // end of the statement, before the command runs.
    std::ofstream(fs::path(out) / "Channel.wxi") << std::string(4096, 'x');

    // The first run creates three files and replaces one; the second finds all four in place. Both
    // must print the same lines and leave the same bytes.
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(Run({u"--out", out, u"--chrome-extension-id", IdA}), lines);
        for (const InstallerFile& file : expected) {
            // UTF-8 without byte-order mark: the bytes are the text's and nothing else.
            EXPECT_EQ(ReadBytes(fs::path(out) / fs::path(file.FileName)), Utf8FromUtf16(file.Content)) << run;
        }
    }
    // Four entries after two runs: a staging file left by either would raise the count.
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(out)), fs::directory_iterator()), 4);
}

// --out is given twice and the last one counts. IdA appears twice among the Chrome ids and the
// build's Firefox id is passed again as an extra, so both lists have a repeat to drop.
TEST_F(ManifestsCommand, ExtraIdsFollowTheDefaultsOnceEachAndThePathIsTheBareExecutable) {
    const Text firefoxDefault(BuildConfig::FirefoxExtensionId);
    (void)Run({u"--out", Folder(u"first"), u"--chrome-extension-id", IdA, u"--edge-extension-id", IdB,
               u"--chrome-extension-id", IdA, u"--firefox-extension-id", u"other@x.example", u"--firefox-extension-id",
               firefoxDefault, u"--out", Folder(u"second")});
    EXPECT_FALSE(fs::exists(fs::path(Folder(u"first"))));
    const fs::path second(Folder(u"second"));
    const std::string chromium = ReadBytes(second / "pt.korvane.pallox.chromium.json");
    const std::string firefox = ReadBytes(second / "pt.korvane.pallox.firefox.json");
    EXPECT_NE(chromium.find("\"path\": \"korvane-pallox.exe\","), std::string::npos);
    EXPECT_NE(firefox.find("\"path\": \"korvane-pallox.exe\","), std::string::npos);
    // IdA, IdB and IdA again become two origins. The brackets are part of the searched text, so a
    // third entry before, between or after them would fail.
    EXPECT_NE(chromium.find("[\r\n    \"chrome-extension://" + Utf8FromUtf16(IdA) +
                            "/\",\r\n    \"chrome-extension://" + Utf8FromUtf16(IdB) + "/\"\r\n  ]"),
              std::string::npos);
    EXPECT_NE(firefox.find("[\r\n    \"" + Utf8FromUtf16(firefoxDefault) + "\",\r\n    \"other@x.example\"\r\n  ]"),
              std::string::npos);
}

TEST_F(ManifestsCommand, UsageErrorsWriteNothing) {
    struct Case {
        std::vector<Text> args;
        std::string message;
    };
    const Text out = Folder(u"out");
    // The cases fail at successive steps: no --out, an option the parser does not know, no
    // Chromium id at all, and an id that the manifest builder refuses. In the last,
    // --edge-extension-id= passes an empty value, which counts as an id given and so gets past the
    // check for none. The third message belongs to a build for the prod channel.
    const Case cases[] = {
        {{u"--chrome-extension-id", IdA}, "indique --out PASTA"},
        {{u"--out", out, u"--dry-run"}, "opção desconhecida: --dry-run"},
        {{u"--out", out}, "o canal de produção precisa dos IDs das extensões publicadas"},
        {{u"--out", out, u"--edge-extension-id="},
         "'' is not a Chrome/Edge extension id (32 letters a-p). "
         "(parâmetro: chromiumExtensionIds)"},
    };
    for (const Case& test : cases) {
        Cli::Testing::StringTextWriter written;
        try {
            (void)CliCommands::Manifests(test.args, written);
            ADD_FAILURE() << "accepted: " << test.message;
        } catch (const CliUsageException& error) {
            // Compares the beginning, so text after the expected message is allowed.
            EXPECT_TRUE(error.Message().starts_with(test.message)) << error.Message();
        }
        EXPECT_TRUE(written.Written().empty());
        // The cases share one folder name, and its absence after each shows that the options are
        // checked before any folder is made.
        EXPECT_FALSE(fs::exists(fs::path(out)));
    }
}

// The usage error must carry the original exception, not just its words. The id nope is four
// letters long, so the manifest builder throws, and the command wraps that error.
TEST_F(ManifestsCommand, AnInvalidIdKeepsTheArgumentErrorAsTheCause) {
    Cli::Testing::StringTextWriter written;
    try {
        (void)CliCommands::Manifests({u"--out", Folder(u"out"), u"--chrome-extension-id", u"nope"}, written);
        ADD_FAILURE() << "accepted";
    } catch (const CliUsageException& error) {
        try {
            // Rethrowing is how the stored exception's type can be examined. A cause of another
            // type would pass the handler below and fail the test.
            std::rethrow_exception(error.Cause());
        } catch (const Core::Base::ArgumentException& cause) {
            EXPECT_EQ(cause.ParamName(), "chromiumExtensionIds");
        }
    }
}

#ifdef _WIN32
// A bare drive, or a folder relative to a drive, lies in that drive's current folder: here this test's own.
TEST_F(ManifestsCommand, ADriveWithoutARootIsTheDrivesCurrentFolder) {
    // Puts the process's current folder back when the test body ends, also after an exception.
    // That comes before TearDown, which could not remove the folder on Windows while it is the
    // current one.
    struct CurrentFolderRestored {
        fs::path before = fs::current_path();
        ~CurrentFolderRestored() { fs::current_path(before); }
    } restored;
    fs::current_path(root_);
    // The first two characters are the drive, such as C: from C:\Temp.
    const Text drive = root_.u16string().substr(0, 2);
    struct Case {
        Text out;
        fs::path folder;
        Text printedFolder;
    };
    // With drive C: the first case prints C:Channel.wxi, with no separator because C:\Channel.wxi
    // would name the drive's root. The second prints C:out\sub\Channel.wxi.
    const Case cases[] = {
        {drive, root_, drive},
        {drive + u"out\\sub", root_ / "out" / "sub", drive + u"out\\sub\\"},
    };
    const Text names[] = {u"pt.korvane.pallox.chromium.json", u"pt.korvane.pallox.firefox.json",
                          u"NativeMessagingHost.wxs", u"Channel.wxi"};
    for (const Case& test : cases) {
        Text lines;
        for (const Text& name : names) {
            lines += u"escrever " + test.printedFolder + name + u"\r\n";
        }
        EXPECT_EQ(Run({u"--out", test.out, u"--chrome-extension-id", IdA}), lines);
        for (const Text& name : names) {
            EXPECT_TRUE(fs::is_regular_file(test.folder / fs::path(name))) << Utf8FromUtf16(name);
            // The root of the drive is where the files would land if the bare drive were taken for
            // its root folder.
            EXPECT_FALSE(fs::exists(root_.root_path() / fs::path(name))) << Utf8FromUtf16(name);
        }
    }
}
#endif

TEST_F(ManifestsCommand, AFolderThatCannotBeMadeIsAnInputOutputError) {
    std::ofstream(root_ / "taken") << "a file";
    // Three ways to fail: an empty folder name, a file standing where the folder should be, and a
    // file standing where a parent should be. The ids are valid, so the error comes from creating
    // the folder, before the first line is printed.
    for (const Text& out : {Text(), Folder(u"taken"), Folder(u"taken/below")}) {
        Cli::Testing::StringTextWriter written;
        EXPECT_THROW((void)CliCommands::Manifests({u"--out", out, u"--chrome-extension-id", IdA}, written),
                     Core::Base::IOException);
        EXPECT_TRUE(written.Written().empty());
    }
}

TEST_F(ManifestsCommand, AFileThatCannotBeReplacedStopsTheRunAndLeavesNoStagingFile) {
    // A folder where the last file goes: the files before it are written, nothing is left beside them.
    const Text out = Folder(u"out");
    // A file cannot be renamed over a folder, so the write of Channel.wxi fails at its last step,
    // when its staging file already exists.
    fs::create_directories(fs::path(out) / "Channel.wxi");
    const Text blocked = PlatformPaths::Join(BuildPlatform, out, {u"Channel.wxi"});
    Cli::Testing::StringTextWriter written;
    try {
        (void)CliCommands::Manifests({u"--out", out, u"--chrome-extension-id", IdA}, written);
        ADD_FAILURE() << "accepted";
    } catch (const Core::Base::IOException& error) {
        EXPECT_TRUE(
            std::string_view(error.what()).starts_with("não foi possível escrever " + Utf8FromUtf16(blocked) + ": "))
            << error.what();
    }
    Text lines;
    // The three files ahead of Channel.wxi in the list; the blocked one must have no line.
    for (const TextView name :
         {u"pt.korvane.pallox.chromium.json", u"pt.korvane.pallox.firefox.json", u"NativeMessagingHost.wxs"}) {
        lines += u"escrever " + PlatformPaths::Join(BuildPlatform, out, {name}) + u"\r\n";
    }
    EXPECT_EQ(written.Written(), lines);
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(out))) {
        names.push_back(entry.path().filename().string());
    }
    // Folder iteration has no set order. Sorting by character code puts the capitals first, as in
    // the expected list, and a leftover .new file would appear as a fifth name.
    std::ranges::sort(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Channel.wxi", "NativeMessagingHost.wxs",
                                               "pt.korvane.pallox.chromium.json", "pt.korvane.pallox.firefox.json"}));
    EXPECT_TRUE(fs::is_directory(fs::path(out) / "Channel.wxi"));
}

} // namespace
} // namespace Korvane::Pallox::Registration
