// The main of the native test programs that read the platform's certificates: they run on the OpenSSL
// stand-in.
#include "core/certificates/testing/OpenSslTestPlatform.h"
#include "tests/support/TestRun.h"

int main(int argc, char** argv) {
    Korvane::Pallox::Core::Certificates::Testing::OpenSslTestPlatform platform;
    Korvane::Pallox::Core::Certificates::Testing::UsePlatform(platform);
    return Korvane::Pallox::Tests::RunTests(argc, argv);
}
