#include "platform/windows/crypto/Sha256ProviderChoice.h"

#include <gtest/gtest.h>

namespace Korvane::Pallox::Platform::Windows {
namespace {

constexpr auto BadAlgorithm = static_cast<std::int32_t>(0x80090008U);
constexpr auto BadKeyset = static_cast<std::int32_t>(0x80090016U);
constexpr auto CardRemoved = static_cast<std::int32_t>(0x80100069U);

TEST(ReopensInAesProvider, OnlyTheSystemsOlderSoftwareProvidersThatLackTheAlgorithm) {
    const struct {
        const char* Provider;
        std::int32_t Failure;
        bool Reopens;
    } cases[] = {
        {"Microsoft Base Cryptographic Provider v1.0", BadAlgorithm, true},
        {"Microsoft Enhanced Cryptographic Provider v1.0", BadAlgorithm, true},
        {"Microsoft Strong Cryptographic Provider", BadAlgorithm, true},
        {"Microsoft RSA Signature Cryptographic Provider", BadAlgorithm, true},
        {"Microsoft RSA SChannel Cryptographic Provider", BadAlgorithm, true},
        // Its container lives on the card, which only the vendor's provider reaches.
        {"Microsoft Base Smart Card Crypto Provider", BadAlgorithm, false},
        {"Vendor Token CSP", BadAlgorithm, false},
        // Reopening in the same provider changes nothing.
        {"Microsoft Enhanced RSA and AES Cryptographic Provider", BadAlgorithm, false},
        {"", BadAlgorithm, false},
        {"Microsoft Enhanced Cryptographic Provider v1.0 ", BadAlgorithm, false},
        // Any other refusal is the key's own failure, not a missing algorithm.
        {"Microsoft Enhanced Cryptographic Provider v1.0", BadKeyset, false},
        {"Vendor Token CSP", CardRemoved, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReopensInAesProvider(c.Failure, c.Provider), c.Reopens)
            << "0x" << std::hex << static_cast<std::uint32_t>(c.Failure) << " from \"" << c.Provider << '"';
    }
}

} // namespace
} // namespace Korvane::Pallox::Platform::Windows
