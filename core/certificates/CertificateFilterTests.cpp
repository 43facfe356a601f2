/*
 * Checks how CertificateFilter judges a fixture certificate for signing and which names it
 * displays for it. The verdict tests settle which check wins when a certificate fails several, and
 * where exactly the validity period begins and ends. The moment of judgement is an argument of
 * Evaluate, so the boundary tests can pass exact instants taken from the certificate instead of
 * depending on the clock. The other tests cover the null argument and the text made from subject
 * and issuer names.
 */
#include "core/base/ArgumentErrors.h"
#include "core/certificates/CertificateFilter.h"
#include "core/certificates/testing/TestCertificates.h"

#include <chrono>
#include <gtest/gtest.h>

namespace Korvane::Pallox::Core::Certificates {
namespace {

using namespace std::chrono_literals;
using Testing::PlatformUnderTest;

// WithKey decides whether the same fixture is loaded with an associated private key, so one
// certificate can serve both sides of the key check.
struct VerdictCase {
    const char* Fixture;
    bool WithKey;
    CertificateRejection Expected;
};

class CertificateVerdicts : public testing::TestWithParam<VerdictCase> {};

TEST_P(CertificateVerdicts, FirstFailingCheckDecides) {
    const auto& c = GetParam();
    const auto certificate = c.WithKey ? PlatformUnderTest().FixtureCertificateWithKey(c.Fixture)
                                       : PlatformUnderTest().FixtureCertificate(c.Fixture);
    // Judged at the real current time, so the expected verdicts hold only while the fixtures'
    // dates stand in the same relation to today.
    EXPECT_EQ(CertificateFilter::Evaluate(certificate.get(), std::chrono::system_clock::now()), c.Expected);
}

// The order of the checks shows in the pairs: "expired" gives NoPrivateKey without a key but
// NotValidNow with one, so the missing key is reported before the dates. Swapping those two checks
// would break the first of these rows.
INSTANTIATE_TEST_SUITE_P(Fixtures, CertificateVerdicts,
                         testing::Values(VerdictCase{"rsa-nonrep", true, CertificateRejection::None},
                                         VerdictCase{"rsa-noku", true, CertificateRejection::None},
                                         VerdictCase{"rsa-nonrep", false, CertificateRejection::NoPrivateKey},
                                         VerdictCase{"expired", false, CertificateRejection::NoPrivateKey},
                                         VerdictCase{"ecdsa", true, CertificateRejection::NotRsa},
                                         VerdictCase{"expired", true, CertificateRejection::NotValidNow},
                                         VerdictCase{"not-yet-valid", true, CertificateRejection::NotValidNow},
                                         VerdictCase{"no-expiry", true, CertificateRejection::None},
                                         VerdictCase{"since-1650", true, CertificateRejection::None},
                                         VerdictCase{"rsa-digsig", true,
                                                     CertificateRejection::KeyUsageWithoutNonRepudiation},
                                         VerdictCase{"bad-key-usage", true, CertificateRejection::Unreadable}));

TEST(CertificateFilter, BothValidityBoundsAreInclusive) {
    const auto certificate = PlatformUnderTest().FixtureCertificateWithKey("rsa-nonrep");
    const auto [notBefore, notAfter] = certificate->Validity();
    // The fixtures are valid from yesterday for ten years.
    EXPECT_LT(notBefore, std::chrono::system_clock::now());
    // The limit is 3285 days, about a year short of the nominal ten, so leap days and the exact
    // hour of issue cannot upset it.
    EXPECT_GT(notAfter - notBefore, 24h * 365 * 9);
    EXPECT_EQ(CertificateFilter::Evaluate(certificate.get(), notBefore), CertificateRejection::None);
    EXPECT_EQ(CertificateFilter::Evaluate(certificate.get(), notAfter), CertificateRejection::None);
    // One second is 10,000,000 ticks of CertificateTime, and also the finest step that certificate
    // dates are encoded in, so these are the nearest encodable instants outside the period.
    EXPECT_EQ(CertificateFilter::Evaluate(certificate.get(), notBefore - 1s), CertificateRejection::NotValidNow);
    EXPECT_EQ(CertificateFilter::Evaluate(certificate.get(), notAfter + 1s), CertificateRejection::NotValidNow);
}

// Dates beyond the system clock's nanosecond range are read exactly and compared with both bounds inclusive.
TEST(CertificateFilter, FarValidityDatesKeepTheirExactInstant) {
    using std::chrono::sys_days;
    // The bounds are CertificateTime because the system clock's own type may not hold them. The
    // sys_days values convert implicitly: 1650-01-01 lies before 1970 and has a negative day
    // count, but after the epoch shift it becomes 17,897 days, or 15,463,008,000,000,000 ticks,
    // since 1601.
    const struct {
        const char* Fixture;
        CertificateTime NotBefore;
        CertificateTime NotAfter;
    } cases[] = {
        {"no-expiry", sys_days(2020y / 1 / 1), sys_days(9999y / 12 / 31) + 23h + 59min + 59s},
        {"since-1650", sys_days(1650y / 1 / 1), sys_days(2090y / 1 / 1)},
    };
    for (const auto& c : cases) {
        const auto certificate = PlatformUnderTest().FixtureCertificateWithKey(c.Fixture);
        const auto [notBefore, notAfter] = certificate->Validity();
        EXPECT_EQ(notBefore, c.NotBefore) << c.Fixture;
        EXPECT_EQ(notAfter, c.NotAfter) << c.Fixture;
        EXPECT_EQ(CertificateFilter::Evaluate(certificate.get(), c.NotBefore), CertificateRejection::None) << c.Fixture;
        EXPECT_EQ(CertificateFilter::Evaluate(certificate.get(), c.NotAfter), CertificateRejection::None) << c.Fixture;
        EXPECT_EQ(CertificateFilter::Evaluate(certificate.get(), c.NotBefore - 1s), CertificateRejection::NotValidNow)
            << c.Fixture;
        // For "no-expiry" this instant is the start of the year 10000, which still fits: 64-bit
        // ticks reach more than 29,000 years past 1601.
        EXPECT_EQ(CertificateFilter::Evaluate(certificate.get(), c.NotAfter + 1s), CertificateRejection::NotValidNow)
            << c.Fixture;
    }
}

TEST(CertificateFilter, ANullCertificateIsAnArgumentError) {
    // The unary plus turns each captureless lambda into a plain function pointer. Without it the
    // three would have different types and the braced list could not be deduced.
    for (const auto& call : {+[](const ICertificate* c) { (void)CertificateFilter::Evaluate(c, {}); },
                             +[](const ICertificate* c) { (void)CertificateFilter::SubjectDisplayName(c); },
                             +[](const ICertificate* c) {
                                 (void)CertificateFilter::IssuerDisplayName(c);
                             }}) {
        try {
            call(nullptr);
            // ADD_FAILURE does not return, so the remaining calls are still tried after one of
            // them accepts null.
            ADD_FAILURE() << "accepted";
        } catch (const Base::ArgumentNullException& error) {
            EXPECT_EQ(error.ParamName(), "certificate");
        }
    }
}

TEST(CertificateFilter, DisplayNames) {
    const auto signer = PlatformUnderTest().FixtureCertificate("rsa-nonrep");
    EXPECT_EQ(CertificateFilter::SubjectDisplayName(signer.get()), u"Korvane Test Signer");
    EXPECT_EQ(CertificateFilter::IssuerDisplayName(signer.get()), u"Korvane Test CA");

    // The replaced character stands directly before "gnp.exe", which would read as "exe.png" if
    // displayed from right to left. The temporary certificate lives until the end of the full
    // expression, so the raw pointer stays valid during the call.
    EXPECT_EQ(CertificateFilter::SubjectDisplayName(PlatformUnderTest().FixtureCertificate("rtl-subject").get()),
              u"Korvane \uFFFDgnp.exe");
}

// A simple name that is blank by the Unicode white-space set, which the C library's classification does
// not follow, falls back to the whole distinguished name, most significant part last, sanitized.
TEST(CertificateFilter, ABlankSimpleNameGivesTheDistinguishedName) {
    // Being blank and being replaced are separate matters: the next-line character comes out as
    // U+FFFD, while the two no-break spaces count as blank yet stay as they are in the
    // distinguished name.
    const std::pair<const char*, Base::Text> cases[] = {
        {"empty-cn", u"CN=, O=Korvane Test Org"},
        {"next-line-cn", u"CN=\uFFFD, O=Korvane Test Org"},
        {"no-break-space-cn", u"CN=\u00A0\u2007, O=Korvane Test Org"},
    };
    for (const auto& [fixture, expected] : cases) {
        EXPECT_EQ(CertificateFilter::SubjectDisplayName(PlatformUnderTest().FixtureCertificate(fixture).get()),
                  expected)
            << fixture;
    }
}

} // namespace
} // namespace Korvane::Pallox::Core::Certificates
