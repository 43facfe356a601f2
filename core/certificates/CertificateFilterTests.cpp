#include "core/certificates/CertificateFilter.h"
#include "core/certificates/CertificateTestSupport.h"
#include "core/protocol/ArgumentErrors.h"

#include <chrono>
#include <gtest/gtest.h>

namespace Korvane::Pallox::Core::Certificates {
namespace {

using namespace std::chrono_literals;
using Testing::FixtureCertificate;
using Testing::FixtureCertificateWithKey;

std::chrono::system_clock::time_point FromFileTime(const FILETIME& time) {
    const auto ticks = (static_cast<std::int64_t>(time.dwHighDateTime) << 32) + time.dwLowDateTime;
    const std::int64_t since1970 = ticks - 116'444'736'000'000'000;
    return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>(since1970)));
}

struct VerdictCase {
    const char* Fixture;
    bool WithKey;
    CertificateRejection Expected;
};

class CertificateVerdicts : public testing::TestWithParam<VerdictCase> {};

TEST_P(CertificateVerdicts, FirstFailingCheckDecides) {
    const auto& c = GetParam();
    const Certificate certificate = c.WithKey ? FixtureCertificateWithKey(c.Fixture) : FixtureCertificate(c.Fixture);
    EXPECT_EQ(CertificateFilter::Evaluate(certificate, std::chrono::system_clock::now()), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CertificateVerdicts,
                         testing::Values(VerdictCase{"rsa-nonrep", true, CertificateRejection::None},
                                         VerdictCase{"rsa-noku", true, CertificateRejection::None},
                                         VerdictCase{"rsa-nonrep", false, CertificateRejection::NoPrivateKey},
                                         VerdictCase{"expired", false, CertificateRejection::NoPrivateKey},
                                         VerdictCase{"ecdsa", true, CertificateRejection::NotRsa},
                                         VerdictCase{"expired", true, CertificateRejection::NotValidNow},
                                         VerdictCase{"not-yet-valid", true, CertificateRejection::NotValidNow},
                                         VerdictCase{"rsa-digsig", true,
                                                     CertificateRejection::KeyUsageWithoutNonRepudiation},
                                         VerdictCase{"bad-key-usage", true, CertificateRejection::Unreadable}));

TEST(CertificateFilter, BothValidityBoundsAreInclusive) {
    const Certificate certificate = FixtureCertificateWithKey("rsa-nonrep");
    const auto notBefore = FromFileTime(certificate.Get()->pCertInfo->NotBefore);
    const auto notAfter = FromFileTime(certificate.Get()->pCertInfo->NotAfter);
    EXPECT_EQ(CertificateFilter::Evaluate(certificate, notBefore), CertificateRejection::None);
    EXPECT_EQ(CertificateFilter::Evaluate(certificate, notAfter), CertificateRejection::None);
    EXPECT_EQ(CertificateFilter::Evaluate(certificate, notBefore - 1s), CertificateRejection::NotValidNow);
    EXPECT_EQ(CertificateFilter::Evaluate(certificate, notAfter + 1s), CertificateRejection::NotValidNow);
}

TEST(CertificateFilter, AnEmptyOwnerIsAnArgumentError) {
    const Certificate none;
    for (const auto& call : {+[](const Certificate& c) { (void)CertificateFilter::Evaluate(c, {}); },
                             +[](const Certificate& c) { (void)CertificateFilter::SubjectDisplayName(c); },
                             +[](const Certificate& c) {
                                 (void)CertificateFilter::IssuerDisplayName(c);
                             }}) {
        try {
            call(none);
            ADD_FAILURE() << "accepted";
        } catch (const Protocol::ArgumentNullException& error) {
            EXPECT_EQ(error.ParamName(), "certificate");
        }
    }
}

TEST(CertificateFilter, DisplayNames) {
    const Certificate signer = FixtureCertificate("rsa-nonrep");
    EXPECT_EQ(CertificateFilter::SubjectDisplayName(signer), u"Korvane Test Signer");
    EXPECT_EQ(CertificateFilter::IssuerDisplayName(signer), u"Korvane Test CA");

    EXPECT_EQ(CertificateFilter::SubjectDisplayName(FixtureCertificate("rtl-subject")), u"Korvane \uFFFDgnp.exe");
    // A blank simple name falls back to the whole distinguished name, most significant part last.
    EXPECT_EQ(CertificateFilter::SubjectDisplayName(FixtureCertificate("empty-cn")), u"CN=, O=Korvane Test Org");
}

} // namespace
} // namespace Korvane::Pallox::Core::Certificates
