#include "core/certificates/testing/TestCertificates.h"

#include <stdexcept>

namespace Korvane::Pallox::Core::Certificates::Testing {
namespace {

// Set once by the test program's main, before any test runs.
TestPlatform* installed = nullptr;

} // namespace

TestPlatform& PlatformUnderTest() {
    if (installed == nullptr) {
        throw std::logic_error("no test platform installed: register the test program with "
                               "korvane_add_test(... PLATFORM), whose main installs the build's platform");
    }
    return *installed;
}

void UsePlatform(TestPlatform& platform) {
    installed = &platform;
}

} // namespace Korvane::Pallox::Core::Certificates::Testing
