/*
 * Tests the list command and the line it prints for a certificate. The store tests use fake
 * certificates judged at a fixed moment, while the file tests load real PKCS#12 fixtures and go by
 * the system clock. ListCommandTest holds the fake platform and the writer that its List helper
 * passes on, and ListFileTest replaces that helper with one for its own clock. The
 * DescribeCertificate tests hand in the verdict themselves, so the filter's judgement plays no
 * part in them.
 */
#include "app/CliCommands.h"
#include "cli/CliUsageException.h"
#include "cli/testing/FakeCliCertificatePlatform.h"
#include "cli/testing/StringTextWriter.h"
#include "core/base/PalloxException.h"
#include "core/certificates/CertificateIdText.h"
#include "core/certificates/testing/FakeCertificate.h"
#include "core/certificates/testing/TestCertificates.h"
#include "tests/support/FixtureFiles.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>

namespace Korvane::Pallox::App {
namespace {

using namespace std::chrono_literals;
using Cli::Testing::FakeCliCertificatePlatform;
using Cli::Testing::StringTextWriter;
using Core::Base::Text;
using Core::Certificates::CertificateRejection;
using Core::Certificates::ICertificate;
using Core::Certificates::Testing::FakeCertificate;
using Core::Certificates::Testing::FakeCertificateData;
using Core::Certificates::Testing::FakeKeyBehaviour;
namespace Certificates = Core::Certificates::Testing;

// Both values are bits of the first keyUsage byte, which X.509 counts from the top:
// digitalSignature is bit 0 (0x80) and nonRepudiation is bit 1 (0x40).
constexpr std::uint8_t NonRepudiation = 0x40;
constexpr std::uint8_t DigitalSignatureOnly = 0x80;

// sys_days carries no time zone, so the moment is the same on any machine. The date has to be a
// real calendar day, as nothing here checks it.
constexpr std::chrono::system_clock::time_point Utc(std::chrono::year_month_day date,
                                                    std::chrono::minutes time = 0min) {
    return std::chrono::sys_days(date) + time;
}

// Lies inside the default validity of Fake, 2025 to 2030, and one day after the end given to the
// expired certificate.
constexpr auto Now = Utc(2026y / 6 / 15);

// A certificate valid from 2025 until 31 December 2030 at 23:30 UTC: a machine east of Greenwich already
// lives in 2031 then.
std::unique_ptr<ICertificate> Fake(const std::string& der,
                                   std::optional<FakeKeyBehaviour> key = FakeKeyBehaviour::Signs, bool rsa = true,
                                   std::uint8_t keyUsage = NonRepudiation,
                                   std::chrono::system_clock::time_point notAfter = Utc(2030y / 12 / 31, 23h + 30min)) {
    FakeCertificateData data;
    // The text is not real DER. Its bytes only serve as the encoding, which sets the fake's
    // thumbprint, so different texts keep the certificates apart.
    data.Der.assign(der.begin(), der.end());
    // The same text ends the subject, so each printed line names its case: "accepted" gives "Ana
    // Lima accepted".
    data.Subject = u"Ana Lima " + Core::Base::Utf16FromUtf8(der);
    data.Issuer = u"Korvane Test CA";
    data.Validity = {Utc(2025y / 1 / 1), notAfter};
    data.KeyUsage = keyUsage;
    data.Rsa = rsa;
    // nullopt stands for a certificate without a private key.
    data.Key = key;
    return std::make_unique<FakeCertificate>(std::move(data));
}

class ListCommandTest : public ::testing::Test {
protected:
    FakeCliCertificatePlatform platform{Certificates::PlatformUnderTest().PlatformPkcs12()};
    StringTextWriter out;

    // Passes the fixed Now, so the verdicts do not change with the day the tests run.
    int List(const std::vector<Text>& args) { return CliCommands::List(args, out, platform, Now); }

    // Each refused certificate breaks one rule and keeps the defaults for the others, so its
    // verdict does not depend on the order in which the filter checks them. The order here is also
    // the order of the printed lines.
    void StoreHoldsOneOfEach() {
        platform.Store.push_back(Fake("accepted"));
        platform.Store.push_back(Fake("no-key", std::nullopt));
        platform.Store.push_back(Fake("not-rsa", FakeKeyBehaviour::Signs, false));
        // Ended at 00:00 UTC on 14 June 2026, while Now is 00:00 on the 15th.
        platform.Store.push_back(Fake("expired", FakeKeyBehaviour::Signs, true, NonRepudiation, Utc(2026y / 6 / 14)));
        platform.Store.push_back(Fake("digsig", FakeKeyBehaviour::Signs, true, DigitalSignatureOnly));
    }
};

// The fakes' thumbprints are their encodings folded (FakeCertificate).
constexpr char16_t AcceptedLine[] =
    u"  [aceite] Ana Lima accepted | emitido por Korvane Test CA | v\u00E1lido at\u00E9 "
    u"2030-12-31 | 6A64646671756665000000000000000000000000\r\n";

TEST_F(ListCommandTest, StoreListsTheAcceptedCertificatesAndCountsThem) {
    StoreHoldsOneOfEach();
    EXPECT_EQ(List({}), 0);
    // The four refused certificates leave no trace, neither a line nor a share in the count. The
    // date stays 2030-12-31 although the certificate ends at 23:30 UTC.
    EXPECT_EQ(out.Written(),
              Text(u"Loja do Windows (CurrentUser\\My):\r\n") + AcceptedLine + u"1 certificado(s) aceite(s).\r\n");
}

TEST_F(ListCommandTest, AllListsEveryStoreCertificateWithItsRefusal) {
    StoreHoldsOneOfEach();
    EXPECT_EQ(List({u"--all"}), 0);
    // The count is still 1: --all adds lines for the refused certificates but does not count them.
    EXPECT_EQ(
        out.Written(),
        Text(u"Loja do Windows (CurrentUser\\My):\r\n") + AcceptedLine +
            u"  [recusado: sem chave privada] Ana Lima no-key | emitido por Korvane Test CA | v\u00E1lido at\u00E9 "
            u"2030-12-31 | 69702E6C667A0000000000000000000000000000\r\n"
            u"  [recusado: chave n\u00E3o RSA] Ana Lima not-rsa | emitido por Korvane Test CA | v\u00E1lido at\u00E9 "
            u"2030-12-31 | 6870752E73746200000000000000000000000000\r\n"
            u"  [recusado: fora da validade] Ana Lima expired | emitido por Korvane Test CA | v\u00E1lido at\u00E9 "
            u"2026-06-14 | 6179716A73666500000000000000000000000000\r\n"
            u"  [recusado: keyUsage sem nonRepudiation] Ana Lima digsig | emitido por Korvane Test CA | "
            u"v\u00E1lido at\u00E9 2030-12-31 | 636A68746A680000000000000000000000000000\r\n"
            u"1 certificado(s) aceite(s).\r\n");
}

TEST_F(ListCommandTest, EmptyStoreAndAPasswordFileWithoutFileChangeNothing) {
    // missing.txt is never opened, because List uses the password file only in its --p12 branch.
    for (const std::vector<Text>& args : {std::vector<Text>{}, std::vector<Text>{u"--password-file", u"missing.txt"}}) {
        // A fresh writer for each round; the shared out would still hold the lines of the round
        // before.
        StringTextWriter written;
        EXPECT_EQ(CliCommands::List(args, written, platform, Now), 0);
        EXPECT_EQ(written.Written(), u"Loja do Windows (CurrentUser\\My):\r\n0 certificado(s) aceite(s).\r\n");
    }
}

TEST_F(ListCommandTest, UnknownOptionIsAUsageErrorBeforeAnyLine) {
    // --verbose belongs to the version command and is unknown to list. The next check leaves --p12
    // without its value.
    EXPECT_THROW(List({u"--verbose"}), Cli::CliUsageException);
    EXPECT_THROW(List({u"--p12"}), Cli::CliUsageException);
    // Not even the store heading is there, because the options are parsed before ListStore starts.
    EXPECT_TRUE(out.Written().empty());
}

TEST(DescribeCertificate, LabelsEveryVerdictAndHidesRefusalsUnlessAsked) {
    // One certificate serves for all verdicts, since DescribeCertificate prints the verdict it is
    // given and does not judge again.
    const auto certificate = Fake("accepted");
    const std::vector<std::pair<CertificateRejection, Text>> labels{
        {CertificateRejection::None, u"aceite"},
        {CertificateRejection::NoPrivateKey, u"recusado: sem chave privada"},
        {CertificateRejection::NotRsa, u"recusado: chave n\u00E3o RSA"},
        {CertificateRejection::NotValidNow, u"recusado: fora da validade"},
        {CertificateRejection::KeyUsageWithoutNonRepudiation, u"recusado: keyUsage sem nonRepudiation"},
        {CertificateRejection::Unreadable, u"recusado: n\u00E3o foi poss\u00EDvel ler o certificado"},
    };
    for (const auto& [rejection, label] : labels) {
        StringTextWriter shown;
        CliCommands::DescribeCertificate(*certificate, rejection, true, shown);
        EXPECT_EQ(shown.Written(), u"  [" + label +
                                       u"] Ana Lima accepted | emitido por Korvane Test CA | v\u00E1lido at\u00E9 "
                                       u"2030-12-31 | 6A64646671756665000000000000000000000000\r\n");
        StringTextWriter hidden;
        CliCommands::DescribeCertificate(*certificate, rejection, false, hidden);
        // With showRejected false only the accepted verdict still writes its line, so the text is
        // empty for every other one.
        EXPECT_EQ(hidden.Written().empty(), rejection != CertificateRejection::None);
    }
}

TEST(DescribeCertificate, NamesAreMadeSafeToPrint) {
    FakeCertificateData data;
    data.Der = {1};
    // U+202E makes a display that obeys it show the following characters from right to left, so
    // "fdp.exe" would look like "exe.pdf".
    data.Subject = u"Ana\u202Efdp.exe";
    data.Issuer = u" ";
    data.Validity = {Utc(2025y / 1 / 1), Utc(2030y / 1 / 1)};
    const FakeCertificate certificate(std::move(data));
    StringTextWriter shown;
    CliCommands::DescribeCertificate(certificate, CertificateRejection::NoPrivateKey, true, shown);
    EXPECT_EQ(shown.Written().find(u'\u202E'), Text::npos);
    // A blank issuer must not leave the field empty: the line shows the blank after CN= instead.
    EXPECT_NE(shown.Written().find(u"emitido por CN= "), Text::npos);
}

// The expiry is shown as its UTC calendar day over the whole range a certificate can carry, days before
// 1970 included.
TEST(DescribeCertificate, ShowsTheExpiryDayOfAnyYear) {
    using std::chrono::sys_days;
    // 2263 is beyond a signed 64-bit count of nanoseconds from 1970, which ends in April 2262.
    // Noon on 31 December 1969 is minus 12 hours: rounding down to whole days gives that day,
    // while rounding towards zero would give 1 January 1970.
    const std::pair<Core::Certificates::CertificateTime, Text> cases[] = {
        {sys_days(9999y / 12 / 31) + 23h + 59min + 59s, u"9999-12-31"},
        {sys_days(2263y / 1 / 1), u"2263-01-01"},
        {sys_days(1969y / 12 / 31) + 12h, u"1969-12-31"},
        {sys_days(1601y / 1 / 1), u"1601-01-01"},
    };
    for (const auto& [notAfter, day] : cases) {
        FakeCertificateData data;
        data.Der = {1};
        data.Subject = u"Ana Lima";
        data.Issuer = u"Korvane Test CA";
        // The start is no later than any of the expiries; for the 1601 case both are the same
        // moment.
        data.Validity = {sys_days(1601y / 1 / 1), notAfter};
        const FakeCertificate certificate(std::move(data));
        StringTextWriter shown;
        // Passing None with showRejected false prints the line for every date, since the expiry is
        // not judged here.
        CliCommands::DescribeCertificate(certificate, CertificateRejection::None, false, shown);
        EXPECT_EQ(shown.Written(), u"  [aceite] Ana Lima | emitido por Korvane Test CA | v\u00E1lido at\u00E9 " + day +
                                       u" | 0300000000000000000000000000000000000000\r\n");
    }
}

// The fixtures are valid for ten years from the day they are made.
class ListFileTest : public ListCommandTest {
protected:
    // Hides the List of the base class. Now is a constant and could fall outside the validity of
    // fixtures made on another day, so the system clock is used.
    int List(const std::vector<Text>& args) {
        return CliCommands::List(args, out, platform, std::chrono::system_clock::now());
    }

    const Text p12 = Core::Base::Utf16FromUtf8(Tests::FixturePath("password.p12"));
    const Text passwordFile = Core::Base::Utf16FromUtf8(Tests::FixturePath("password.txt"));
};

TEST_F(ListFileTest, DescribesTheFileCertificateWhateverAllSays) {
    // The expected thumbprint is taken from this separately loaded certificate, because a newly
    // made fixture gets a new one.
    const auto signer = Certificates::PlatformUnderTest().FixtureCertificate("rsa-nonrep");
    const Text prefix = u"Ficheiro " + p12 + u":\r\n  [aceite] Korvane Test Signer | emitido por Korvane Test CA | " +
                        u"v\u00E1lido at\u00E9 ";
    const Text suffix = u" | " + Core::Certificates::UpperHex(signer->Sha1Thumbprint()) + u"\r\n";
    // The second list adds --all and uses the --name=value form; both have to print the same line.
    for (const std::vector<Text>& args :
         {std::vector<Text>{u"--p12", p12, u"--password-file", passwordFile},
          std::vector<Text>{u"--all", u"--p12=" + p12, u"--password-file=" + passwordFile}}) {
        StringTextWriter written;
        EXPECT_EQ(CliCommands::List(args, written, platform, std::chrono::system_clock::now()), 0);
        // The 10 is the length of the yyyy-MM-dd date, which depends on the day the fixture was
        // made, so only its length is checked. With the size right, prefix and suffix cannot
        // overlap.
        ASSERT_EQ(written.Written().size(), prefix.size() + 10 + suffix.size());
        EXPECT_TRUE(written.Written().starts_with(prefix));
        EXPECT_TRUE(written.Written().ends_with(suffix));
    }
    // Listing a file asks the platform for no certificate chain.
    EXPECT_TRUE(platform.ChainRequests.empty());
}

TEST_F(ListFileTest, RefusedFileCertificateIsStillShown) {
    // Judged long after the fixture's ten years.
    StringTextWriter written;
    // Twenty years from today is past the end of a ten-year validity that has already begun,
    // whatever the fixture's age.
    EXPECT_EQ(CliCommands::List({u"--p12", p12, u"--password-file", passwordFile}, written, platform,
                                std::chrono::system_clock::now() + std::chrono::years(20)),
              0);
    EXPECT_NE(written.Written().find(u"\r\n  [recusado: fora da validade] Korvane Test Signer | "), Text::npos);
    // The count line belongs to the store listing and must not follow a file.
    EXPECT_EQ(written.Written().find(u"certificado(s)"), Text::npos);
}

TEST_F(ListFileTest, FailuresComeBeforeAnyLine) {
    // Any existing file whose content is not the password will do; this one is a certificate.
    const Text wrongPassword = Core::Base::Utf16FromUtf8(Tests::FixturePath("rsa-nonrep.der"));
    try {
        List({u"--p12", p12, u"--password-file", wrongPassword});
        // Reached only when List returns normally, as the expected exception jumps past it.
        FAIL() << "listed with a wrong password";
    } catch (const Core::Base::PalloxException& error) {
        EXPECT_EQ(error.Code(), "ERR_WRONG_PASSWORD");
    }
    // With the input marked as redirected and no password file given, loading ends in a usage
    // error.
    platform.ScriptedInput.Redirected = true;
    EXPECT_THROW(List({u"--p12", p12}), Cli::CliUsageException);
    // Both calls above write to the same out, so this one check covers them both.
    EXPECT_TRUE(out.Written().empty());
}

} // namespace
} // namespace Korvane::Pallox::App
