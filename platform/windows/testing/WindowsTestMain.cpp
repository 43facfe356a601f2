// The main of the Windows test programs that read the platform's certificates: they run on the real
// CryptoAPI/CNG implementations and the user's store.
#include "platform/windows/testing/WindowsTestPlatform.h"
#include "tests/support/TestRun.h"

int main(int argc, char** argv) {
    Korvane::Pallox::Platform::Windows::Testing::WindowsTestPlatform platform;
    Korvane::Pallox::Core::Certificates::Testing::UsePlatform(platform);
    return Korvane::Pallox::Tests::RunTests(argc, argv);
}
