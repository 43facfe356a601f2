/*
 * Checks that the current user's store listing shows a certificate with a private key and one
 * without, and that both are gone once the seeding scope ends. Lookups go by DER bytes, so
 * whatever else the user's store holds does not affect the result.
 */
#include "platform/windows/crypto/X509StoreCertificateSource.h"
#include "platform/windows/testing/StoreSeeding.h"
#include "tests/support/FixtureFiles.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace Korvane::Pallox::Platform::Windows {
namespace {

using Bytes = std::vector<std::uint8_t>;

using Listed = std::vector<std::unique_ptr<Core::Certificates::ICertificate>>;

// Has three outcomes: nullopt when no listed certificate has these bytes, otherwise whether the
// one found has a private key.
std::optional<bool> ListedWithKey(const Listed& listed, const Bytes& der) {
    const auto found =
        std::ranges::find_if(listed, [&](const auto& c) { return std::ranges::equal(c->RawData(), der); });
    if (found == listed.end()) {
        return std::nullopt;
    }
    return (*found)->HasAssociatedPrivateKey();
}

TEST(X509StoreCertificateSource, ListsWhatTheUsersStoreHolds) {
    // The - 1 keeps the array's terminating null out of the password.
    const std::wstring password(std::begin(Tests::FixturePassword), std::end(Tests::FixturePassword) - 1);
    Bytes signerDer;
    Bytes caDer;
    {
        const Testing::SeededStoreCertificate signer(Tests::ReadFixture("password.p12"), password);
        const Testing::SeededStoreCertificate ca(Tests::ReadFixture("ca.der"));
        // Copied out because the seeded objects no longer exist at the second listing.
        signerDer = signer.Der();
        caDer = ca.Der();

        const auto listed = X509StoreCertificateSource().GetCertificates();
        EXPECT_EQ(ListedWithKey(listed, signerDer), std::optional<bool>(true));
        EXPECT_EQ(ListedWithKey(listed, caDer), std::optional<bool>(false));
    }
    const auto after = X509StoreCertificateSource().GetCertificates();
    EXPECT_EQ(ListedWithKey(after, signerDer), std::nullopt);
    EXPECT_EQ(ListedWithKey(after, caDer), std::nullopt);
}

} // namespace
} // namespace Korvane::Pallox::Platform::Windows
