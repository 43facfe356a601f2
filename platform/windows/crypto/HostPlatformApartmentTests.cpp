#include "platform/windows/crypto/WindowsPkcs12Platform.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <thread>
#include <vector>

namespace Korvane::Pallox::Platform::Windows {
namespace {

// Whether a thread that enters no apartment of its own finds the process's multithreaded one.
bool NewThreadFindsTheMultithreadedApartment() {
    HRESULT result = E_FAIL;
    APTTYPE type = APTTYPE_CURRENT;
    std::thread([&] {
        APTTYPEQUALIFIER qualifier = APTTYPEQUALIFIER_NONE;
        result = CoGetApartmentType(&type, &qualifier);
    }).join();
    return result == S_OK && type == APTTYPE_MTA;
}

// The only test of this program: the process starts outside every apartment, and a status-only host never
// enters one. The file's bytes are no PKCS#12 file: the apartment comes before the import is tried.
TEST(HostPlatformApartment, TheFirstImportJoinsTheMultithreadedApartmentWhateverItsOutcome) {
    const WindowsPkcs12Platform platform;
    EXPECT_FALSE(NewThreadFindsTheMultithreadedApartment());
    const std::vector<std::uint8_t> notAFile{0x30, 0x00};
    EXPECT_ANY_THROW((void)platform.ImportPfx(notAFile, nullptr));
    EXPECT_TRUE(NewThreadFindsTheMultithreadedApartment());
}

} // namespace
} // namespace Korvane::Pallox::Platform::Windows
