#include "cli/windows/WindowsCliCertificatePlatform.h"
#include "platform/win32/UniqueHandles.h"
#include "platform/windows/testing/StoreSeeding.h"
#include "tests/support/FixtureFiles.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Korvane::Pallox::Cli {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Certificates = std::vector<std::unique_ptr<Core::Certificates::ICertificate>>;
using Platform::Windows::Testing::SeededStoreCertificate;

// Set for the child: the file its store reader writes once every check of it has run.
constexpr wchar_t SeededVariable[] = L"KORVANE_CHAIN_STORE_SEEDED";
constexpr char ReaderDone[] = "store reader done";

std::vector<Bytes> Encodings(const Certificates& certificates) {
    std::vector<Bytes> encodings;
    for (const auto& certificate : certificates) {
        encodings.emplace_back(certificate->RawData().begin(), certificate->RawData().end());
    }
    return encodings;
}

const Core::Certificates::ICertificate* Listed(const Certificates& listed, const Bytes& der) {
    const auto found = std::ranges::find_if(
        listed, [&](const auto& certificate) { return std::ranges::equal(certificate->RawData(), der); });
    return found == listed.end() ? nullptr : found->get();
}

// This test program again, running only the half that reads the store, with the variable naming the file
// it writes when it has run to its end; its exit code.
DWORD RunStoreReaderInNewProcess(const std::wstring& doneFile) {
    std::array<wchar_t, MAX_PATH> self{};
    GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
    std::wstring commandLine =
        L"\"" + std::wstring(self.data()) + L"\" --gtest_filter=WindowsCliCertificatePlatformStoreReader.*";
    SetEnvironmentVariableW(SeededVariable, doneFile.c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const BOOL started =
        CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    SetEnvironmentVariableW(SeededVariable, nullptr);
    if (started == FALSE) {
        ADD_FAILURE() << "CreateProcessW failed: " << GetLastError();
        return 1;
    }
    const Platform::Win32::UniqueKernelHandle processHandle(process.hProcess);
    const Platform::Win32::UniqueKernelHandle threadHandle(process.hThread);
    WaitForSingleObject(processHandle.get(), INFINITE);
    DWORD exitCode = 1;
    GetExitCodeProcess(processHandle.get(), &exitCode);
    return exitCode;
}

// Wine's chain engine sees the user's stores as they were when the process began, so the chain is built in
// a process started once the store holds the leaf and its intermediate; the root is in no store.
TEST(WindowsCliCertificatePlatform, ChainAboveHoldsWhatTheEngineFoundInTheUsersStores) {
    // Without keys: the chain does not depend on them.
    const SeededStoreCertificate leaf(Tests::ReadFixture("chain-leaf.der"));
    const SeededStoreCertificate intermediate(Tests::ReadFixture("intermediate.der"));
    const SeededStoreCertificate signer(Tests::ReadFixture("rsa-nonrep.der"));
    std::array<wchar_t, MAX_PATH> folder{};
    std::array<wchar_t, MAX_PATH> doneFile{};
    ASSERT_NE(GetTempPathW(static_cast<DWORD>(folder.size()), folder.data()), 0U);
    ASSERT_NE(GetTempFileNameW(folder.data(), L"kvc", 0, doneFile.data()), 0U);
    EXPECT_EQ(RunStoreReaderInNewProcess(doneFile.data()), 0U);
    // An exit code of 0 also comes from a child whose cases all skipped or that matched none.
    std::string written;
    std::ifstream done(std::filesystem::path(doneFile.data()));
    std::getline(done, written);
    done.close();
    DeleteFileW(doneFile.data());
    EXPECT_EQ(written, ReaderDone) << "the store reader did not run to its end";
}

TEST(WindowsCliCertificatePlatformStoreReader, ChainStopsWhereTheIssuersEnd) {
    const char* doneFile = std::getenv("KORVANE_CHAIN_STORE_SEEDED");
    if (doneFile == nullptr) {
        GTEST_SKIP() << "runs in the process the chain test starts";
    }
    WindowsCliCertificatePlatform platform;
    const Certificates listed = platform.StoreCertificates();
    const auto* leaf = Listed(listed, Tests::ReadFixture("chain-leaf.der"));
    const auto* signer = Listed(listed, Tests::ReadFixture("rsa-nonrep.der"));
    ASSERT_NE(leaf, nullptr);
    ASSERT_NE(signer, nullptr);

    // Partial chains are no error: the intermediate is there, the root is not.
    EXPECT_EQ(Encodings(platform.ChainAbove(*leaf)), std::vector<Bytes>{Tests::ReadFixture("intermediate.der")});
    // The signer's issuer is in no store: nothing above it.
    EXPECT_TRUE(platform.ChainAbove(*signer).empty());
    std::ofstream(doneFile) << ReaderDone;
}

} // namespace
} // namespace Korvane::Pallox::Cli
