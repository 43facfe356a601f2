#include "platform/windows/crypto/PfxImport.h"
#include "tests/support/FixtureFiles.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Korvane::Pallox::Platform::Windows {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A file of a key, its certificate, an intermediate and a root: whatever the platform attaches the key to,
// only the certificate the key belongs to is key-bearing, and it opens that key.
TEST(PfxImport, OnlyTheCertificateOfTheKeyIsKeyBearing) {
    const Core::Protocol::SecretText password{std::u16string_view(Tests::FixturePassword)};
    const auto imported = ImportPfx(Tests::ReadFixture("chain.p12"), &password);

    std::vector<std::string> keyBearing;
    for (const auto& certificate : imported) {
        if (certificate->HasAssociatedPrivateKey()) {
            for (const char* name : {"chain-leaf", "intermediate", "ca"}) {
                if (std::ranges::equal(certificate->RawData(), Tests::ReadFixture(std::string(name) + ".der"))) {
                    keyBearing.emplace_back(name);
                }
            }
        } else {
            EXPECT_EQ(certificate->OpenRsaPrivateKey(), nullptr);
        }
    }
    EXPECT_EQ(keyBearing, std::vector<std::string>{"chain-leaf"});
}

} // namespace
} // namespace Korvane::Pallox::Platform::Windows
