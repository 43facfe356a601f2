#include "cli/PathText.h"
#include "cli/WholeFile.h"
#include "cli/testing/ScratchFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <system_error>

namespace Korvane::Pallox::Cli {
namespace {

using Core::Base::Text;
using Testing::ScratchFolder;

// The failure of reading the file: its error code and its message.
std::filesystem::filesystem_error FailureOf(const std::filesystem::path& file) {
    try {
        (void)ReadWholeFile(file);
    } catch (const std::filesystem::filesystem_error& failure) {
        return failure;
    }
    ADD_FAILURE() << "the file was read";
    return {"", std::error_code()};
}

TEST(ReadWholeFile, ReadsEveryByte) {
    const ScratchFolder folder{"korvane-whole-file-"};
    const auto file = folder.Path() / "bytes.bin";
    std::ofstream(file, std::ios::binary) << std::string("a\0\x1A\r\n\xFF", 6);
    const auto bytes = ReadWholeFile(file);
    EXPECT_EQ(std::string(bytes.Span().begin(), bytes.Span().end()), std::string("a\0\x1A\r\n\xFF", 6));
}

TEST(ReadWholeFile, SaysAFolderIsNotAFileAndAMissingFileIsNotThere) {
    const ScratchFolder folder{"korvane-whole-file-"};
    const auto missing = folder.Path() / "missing.p12";
    struct Case {
        std::filesystem::path File;
        std::errc Code;
        std::string Message;
    };
    const Case cases[] = {
        {folder.Path(), std::errc::is_a_directory,
         "filesystem error: não é um ficheiro: Is a directory [" + folder.Path().string() + "]"},
        {missing, std::errc::no_such_file_or_directory,
         "filesystem error: não foi possível ler o ficheiro: No such file or directory [" + missing.string() + "]"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.File.string());
        const auto failure = FailureOf(test.File);
        EXPECT_EQ(failure.code(), std::make_error_code(test.Code));
        EXPECT_EQ(std::string(failure.what()), test.Message);
    }
}

#ifdef _WIN32
// NTFS allows a name with an unpaired surrogate; the path must reach the platform as it was written. (Wine
// maps names to its Unix file system, where no such name can be made, so only the way there is shown.)
TEST(ReadWholeFile, APathWithAnUnpairedSurrogateReachesThePlatformAsItIs) {
    const Text name = u"C:\\korvane-missing-\xD800.p12";
    EXPECT_EQ(PathFromText(name).native(), std::wstring(L"C:\\korvane-missing-\xD800.p12"));
    EXPECT_EQ(TextFromPath(PathFromText(name)), name);
    const auto failure = FailureOf(PathFromText(name));
    EXPECT_EQ(failure.code(), std::make_error_code(std::errc::no_such_file_or_directory));
    EXPECT_EQ(std::string(failure.what()), "filesystem error: não foi possível ler o ficheiro: No such file or "
                                           "directory [C:\\korvane-missing-\xEF\xBF\xBD.p12]");
}
#endif

} // namespace
} // namespace Korvane::Pallox::Cli
