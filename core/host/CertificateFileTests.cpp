#include "core/base/PalloxException.h"
#include "core/host/CertificateFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace Korvane::Pallox::Core::Host {
namespace {

class CertificateFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder's, so tests of this fixture do not see each
        // other's files.
        folder_ = std::filesystem::temp_directory_path() /
                  ("korvane-certificate-file-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    [[nodiscard]] Base::Text WriteFile(const std::string& name, std::size_t length) const {
        const auto file = folder_ / name;
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before the path is returned.
        std::ofstream(file, std::ios::binary) << std::string(length, 'x');
        return file.u16string();
    }
    [[nodiscard]] Base::Text PathOf(const std::string& name) const { return (folder_ / name).u16string(); }

    std::filesystem::path folder_;
};

std::string RefusalOf(const Base::Text& path) {
    try {
        (void)ReadCertificateFile(path);
    } catch (const Base::PalloxException& refusal) {
        EXPECT_EQ(refusal.Code(), "ERR_INVALID_ARGUMENT");
        return refusal.Message();
    }
    return "(read)";
}

TEST_F(CertificateFileTest, ReadsAFileOfTheLimitWholeAndAnEmptyOne) {
    // The limit is inclusive, so a file of exactly 1,048,576 bytes has to come back whole.
    EXPECT_EQ(ReadCertificateFile(WriteFile("limit.p12", MaxCertificateFileBytes)),
              std::vector<std::uint8_t>(MaxCertificateFileBytes, 'x'));
    EXPECT_TRUE(ReadCertificateFile(WriteFile("empty.p12", 0)).empty());
}

TEST_F(CertificateFileTest, RefusesWhatIsNoReadableFileOfTheAllowedLength) {
    // One byte over the limit, the smallest length that is refused.
    EXPECT_EQ(RefusalOf(WriteFile("over.p12", MaxCertificateFileBytes + 1)), "The certificate file is too large.");
    EXPECT_EQ(RefusalOf(PathOf("missing.p12")), "The chosen file does not exist.");
    // A missing parent folder counts as a missing file, not as a read failure.
    EXPECT_EQ(RefusalOf(PathOf("missing/inner.p12")), "The chosen file does not exist.");
    // The folder exists, but only regular files are accepted.
    EXPECT_EQ(RefusalOf(folder_.u16string()), "The chosen file does not exist.");
}

TEST(CertificateFileName, IsTheLastComponentAfterEitherSeparator) {
    const std::pair<Base::TextView, Base::TextView> cases[] = {
        {u"C:\\Users\\ana\\assinatura.p12", u"assinatura.p12"},
        {u"Z:/tmp/mixed\\cert.pfx", u"cert.pfx"},
        {u"\\\\server\\share\\cert.pfx", u"cert.pfx"},
        {u"cert.p12", u"cert.p12"},
        {u"C:\\folder\\", u""},
    };
    for (const auto& [path, name] : cases) {
        EXPECT_EQ(FileNameOf(path), name) << Base::Utf8FromUtf16(path);
    }
}

} // namespace
} // namespace Korvane::Pallox::Core::Host
