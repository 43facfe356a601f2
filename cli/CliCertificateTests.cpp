/*
 * Checks how CliCertificate gets a password, opens a PKCS#12 file and finds a certificate in the
 * user's store, with and without the longer chain. The tests run against a fake platform with a
 * scripted console, store and chain engine, while the certificates come from fixtures loaded
 * through the platform under test. Besides the results, they look at what the console was asked
 * and showed, and at when each tracked certificate is released. State is set on the fake before
 * the call and read back from it afterwards.
 */
#include "cli/CliCertificate.h"
#include "cli/CliUsageException.h"
#include "cli/HiddenInput.h"
#include "cli/testing/FakeCliCertificatePlatform.h"
#include "cli/testing/ScratchFolder.h"
#include "core/base/PalloxException.h"
#include "core/certificates/CertificateIdText.h"
#include "core/certificates/testing/TestCertificates.h"
#include "tests/support/FixtureFiles.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Korvane::Pallox::Cli {
namespace {

using Core::Base::PalloxException;
using Core::Base::SecretText;
using Core::Base::Text;
using Core::Certificates::CertificateName;
using Core::Certificates::CertificateOrigin;
using Core::Certificates::ICertificate;
using Testing::FakeCliCertificatePlatform;
using Testing::ReleaseLog;
using Testing::ScratchFolder;
using Testing::ScriptedConsole;
using Testing::Tracked;
namespace Certificates = Core::Certificates::Testing;
using Tests::FixturePath;

std::filesystem::path Fixture(const std::string& name) {
    return FixturePath(name);
}

// Copies the secret's UTF-16 units into a plain Text, so that a test can compare them and print
// them on failure.
Text Units(const SecretText& secret) {
    return {secret.Units().begin(), secret.Units().end()};
}

// Queues one key per UTF-16 unit and then Enter, which is what ends a hidden read. The key code is
// the same for every character, so the character alone tells the keys apart. Keys are appended, so
// any left unread by an earlier call would be read first.
void Type(ScriptedConsole& console, const Text& text) {
    for (const char16_t character : text) {
        console.Keys.emplace_back(ConsoleKey{0x41, character});
    }
    console.Keys.emplace_back(ConsoleKey{HiddenInput::EnterKey, u'\r'});
}

Text SubjectOf(const ICertificate& certificate) {
    return certificate.SimpleName(CertificateName::Subject);
}

// Keeps the order of the chain, leaf first, so comparing the list checks order and membership at
// once.
std::vector<Text> Subjects(const CliCertificate& certificate) {
    std::vector<Text> subjects;
    for (const auto& member : certificate.Chain()) {
        subjects.push_back(SubjectOf(*member));
    }
    return subjects;
}

// Formats the thumbprint with UpperHex, the same function FromStore compares with, so the result
// matches a store entry without any cleaning.
Text ThumbprintOf(const std::string& fixture) {
    return Core::Certificates::UpperHex(
        Certificates::PlatformUnderTest().FixtureCertificate(fixture)->Sha1Thumbprint());
}

// GoogleTest builds a new fixture object for each test, so scripted keys, store entries and the
// release log don't carry over between tests. Within one test they do, which is why loops refill
// or clear them. The log is shared by pointer with the tracked certificates, which write to it as
// they are released.
class CliCertificateTest : public ::testing::Test {
protected:
    FakeCliCertificatePlatform platform{Certificates::PlatformUnderTest().PlatformPkcs12()};
    ScratchFolder scratch{"korvane-cli-certificate-"};
    ReleaseLog released = std::make_shared<std::vector<std::string>>();
};

using ReadPasswordTest = CliCertificateTest;

TEST_F(ReadPasswordTest, PasswordFileLosesItsByteOrderMarkAndTrailingLineEndsOnly) {
    struct Case {
        const char* Name;
        std::string Bytes;
        Text Expected;
    };
    // Only carriage returns and line feeds at the very end are dropped, in any order and number:
    // "pass\n\r\n\r\r" gives "pass", but the blank in "pass \r\n" stops the trimming and stays.
    // The UTF-16 cases pass their length, 2 bytes of mark and 4 units of 2 bytes, because the text
    // holds zero bytes that would otherwise end it. In the malformed case each bad byte becomes
    // one U+FFFD and the "(" after the first survives. An empty file gives an empty password, not
    // an absent one.
    const std::vector<Case> cases{
        {"plain", "Korvane-Test-1", u"Korvane-Test-1"},
        {"crlf", "Korvane-Test-1\r\n", u"Korvane-Test-1"},
        {"line ends in any order", "pass\n\r\n\r\r", u"pass"},
        {"trailing blank stays", "pass \r\n", u"pass "},
        {"inner line end stays", "pa\r\nss\n", u"pa\r\nss"},
        {"leading blank stays", " pass", u" pass"},
        {"utf-8 with mark", "\xEF\xBB\xBFp\xC3\xA9 \xE2\x82\xAC\r\n", u"p\u00E9 \u20AC"},
        {"utf-8 without mark", "p\xC3\xA9\xF0\x9F\x94\x91", u"p\u00E9\U0001F511"},
        {"utf-16 little-endian", std::string("\xFF\xFEp\0\xE9\0\r\0\n\0", 10), u"p\u00E9"},
        {"utf-16 big-endian", std::string("\xFE\xFF\0p\0\xE9\0\r\0\n", 10), u"p\u00E9"},
        {"malformed utf-8", "a\xC3(\xFF", u"a\uFFFD(\uFFFD"},
        {"only line ends", "\r\n", u""},
        {"empty file", "", u""},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.Name);
        const auto file = scratch.Write("password.txt", testCase.Bytes);
        const auto password = CliCertificate::ReadPassword(platform.ScriptedInput, file, u"a.p12");
        ASSERT_TRUE(password.has_value());
        EXPECT_EQ(Units(*password), testCase.Expected);
    }
    // With a password file the console stays untouched: no hidden session is opened and no prompt
    // is written.
    EXPECT_EQ(platform.ScriptedInput.HiddenSessions, 0);
    EXPECT_TRUE(platform.ScriptedInput.Error.empty());
}

TEST_F(ReadPasswordTest, WithoutPasswordFileAsksHiddenOnTheConsoleUnlessInputIsRedirected) {
    Type(platform.ScriptedInput, u"segredo");
    const auto typed = CliCertificate::ReadPassword(platform.ScriptedInput, std::nullopt, u"meu.p12");
    ASSERT_TRUE(typed.has_value());
    EXPECT_EQ(Units(*typed), u"segredo");
    // The prompt goes to the error output. The line end after it is written by ReadHidden itself,
    // since the Enter that ended the input is not echoed.
    EXPECT_EQ(platform.ScriptedInput.Error, u"Password de meu.p12: \r\n");

    // Redirected input gives no password before the prompt is written or the hidden session
    // begins, so nothing is shown that nobody could answer.
    ScriptedConsole redirected;
    redirected.Redirected = true;
    EXPECT_FALSE(CliCertificate::ReadPassword(redirected, std::nullopt, u"meu.p12").has_value());
    EXPECT_EQ(redirected.HiddenSessions, 0);
    EXPECT_TRUE(redirected.Error.empty());
}

TEST_F(ReadPasswordTest, ALongPasswordIsTheSameTypedAsFromItsFile) {
    std::string password;
    // Cycles through a to z, so the last character, index 1029, is 'p' (1029 % 26 = 15). A part
    // lost, doubled or moved by a growing buffer would change the text or its length.
    for (std::size_t index = 0; index < 1030; ++index) {
        password += static_cast<char>('a' + index % 26);
    }
    // Every character is ASCII, so widening each char to one UTF-16 unit gives the right text
    // without decoding.
    const Text expected(password.begin(), password.end());
    const auto fromFile =
        CliCertificate::ReadPassword(platform.ScriptedInput, scratch.Write("long.txt", password), u"a.p12");
    ASSERT_TRUE(fromFile.has_value());
    EXPECT_EQ(Units(*fromFile), expected);
    Type(platform.ScriptedInput, expected);
    const auto typed = CliCertificate::ReadPassword(platform.ScriptedInput, std::nullopt, u"a.p12");
    ASSERT_TRUE(typed.has_value());
    EXPECT_EQ(Units(*typed), expected);
}

// A password file that was named but can't be read must fail; falling back to asking on the
// console would hide the mistake.
TEST_F(ReadPasswordTest, MissingPasswordFileIsAFileSystemError) {
    EXPECT_THROW((void)CliCertificate::ReadPassword(platform.ScriptedInput, Fixture("no-such-password.txt"), u"a.p12"),
                 std::filesystem::filesystem_error);
}

using FromPkcs12Test = CliCertificateTest;

TEST_F(FromPkcs12Test, OpensWithThePasswordFileOrTheTypedPassword) {
    const auto passwordFile = scratch.Write("password.txt", "Korvane-Test-1\r\n");
    const auto fromFile = CliCertificate::FromPkcs12(platform, Fixture("password.p12"), passwordFile, false);
    EXPECT_EQ(fromFile.Origin(), CertificateOrigin::File);
    EXPECT_EQ(Subjects(fromFile), std::vector<Text>{u"Korvane Test Signer"});
    EXPECT_TRUE(fromFile.Leaf().HasAssociatedPrivateKey());
    EXPECT_EQ(platform.ScriptedInput.HiddenSessions, 0);

    // No password file this time, so the typed keys are the only source. The error output can be
    // compared whole, because the first load wrote nothing to it.
    Type(platform.ScriptedInput, u"Korvane-Test-1");
    const auto typed = CliCertificate::FromPkcs12(platform, Fixture("password.p12"), std::nullopt, false);
    EXPECT_EQ(SubjectOf(typed.Leaf()), u"Korvane Test Signer");
    EXPECT_EQ(platform.ScriptedInput.Error, u"Password de password.p12: \r\n");
}

TEST_F(FromPkcs12Test, PasswordFileWithByteOrderMarkOpensTheFile) {
    // An octal escape takes up to three digits, so "\0001" is a zero byte followed by the
    // character '1'. Written as "\01" it would be a single byte of value 1 and the password would
    // be wrong.
    const auto passwordFile =
        scratch.Write("password.txt", std::string("\xFF\xFEK\0o\0r\0v\0a\0n\0e\0-\0T\0e\0s\0t\0-\0001\0\r\0\n\0", 32));
    const auto certificate = CliCertificate::FromPkcs12(platform, Fixture("password.p12"), passwordFile, false);
    EXPECT_EQ(SubjectOf(certificate.Leaf()), u"Korvane Test Signer");
}

// These files open with the absent or the empty password, so FromPkcs12 must skip ReadPassword
// altogether. Asking for the full chain also runs the second import, which needs the same absent
// or empty password that opened the file.
TEST_F(FromPkcs12Test, FilesMadeWithoutPasswordOpenWithoutAsking) {
    for (const char* name : {"no-password.p12", "empty-password.p12", "ber-no-password.p12"}) {
        SCOPED_TRACE(name);
        // The queued keys are there to be left alone: a prompt by mistake would open a hidden
        // session and fail the checks below.
        Type(platform.ScriptedInput, u"never read");
        const auto certificate = CliCertificate::FromPkcs12(platform, Fixture(name), std::nullopt, true);
        EXPECT_EQ(SubjectOf(certificate.Leaf()), u"Korvane Test Signer");
        EXPECT_EQ(platform.ScriptedInput.HiddenSessions, 0);
        EXPECT_TRUE(platform.ScriptedInput.Error.empty());
        // The keys were not read, so they are removed before the next file queues its own.
        platform.ScriptedInput.Keys.clear();
    }
}

TEST_F(FromPkcs12Test, RedirectedInputWithoutPasswordFileIsAUsageErrorWithoutReading) {
    platform.ScriptedInput.Redirected = true;
    // The right password waits as a redirected line, so the load would succeed if anything read
    // it. LinesRead staying 0 shows that the password is not taken from piped input.
    platform.ScriptedInput.Lines.emplace_back(u"Korvane-Test-1");
    try {
        (void)CliCertificate::FromPkcs12(platform, Fixture("password.p12"), std::nullopt, false);
        FAIL() << "loaded without a password";
    } catch (const CliUsageException& error) {
        EXPECT_EQ(error.Message(), "sem password: use --password-file");
    }
    EXPECT_EQ(platform.ScriptedInput.HiddenSessions, 0);
    EXPECT_EQ(platform.ScriptedInput.LinesRead, 0);
}

TEST_F(FromPkcs12Test, RefusalsCarryTheirCodeAndMessage) {
    struct Case {
        const char* File;
        const char* Password;
        const char* Code;
        const char* Message;
    };
    // The wrong password is refused by FromPkcs12 itself, with its Portuguese message; the other
    // refusals come up from loading the file and pass through unchanged. Their password is the one
    // the other fixtures use, so a refusal there is about the file.
    const std::vector<Case> cases{
        {"password.p12", "wrong", "ERR_WRONG_PASSWORD", "password errada"},
        {"certs-only.p12", "Korvane-Test-1", "ERR_NO_PRIVATE_KEY", "The certificate file has no private key."},
        {"trailing-byte.p12", "Korvane-Test-1", "ERR_INVALID_ARGUMENT", "The file is not a PKCS#12 certificate file."},
        {"rsa-nonrep.der", "Korvane-Test-1", "ERR_INVALID_ARGUMENT", "The file is not a PKCS#12 certificate file."},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.File);
        const auto passwordFile = scratch.Write("password.txt", testCase.Password);
        try {
            (void)CliCertificate::FromPkcs12(platform, Fixture(testCase.File), passwordFile, false);
            FAIL() << "loaded";
        } catch (const PalloxException& error) {
            EXPECT_EQ(error.Code(), testCase.Code);
            EXPECT_EQ(error.Message(), testCase.Message);
        }
    }
}

// FromPkcs12 tries the file without a password before it asks for one, and that first look must
// already refuse a file that is not PKCS#12. Otherwise the person would type a password for
// nothing.
TEST_F(FromPkcs12Test, NotPkcs12IsRefusedBeforeAnyPasswordIsAsked) {
    Type(platform.ScriptedInput, u"Korvane-Test-1");
    EXPECT_THROW((void)CliCertificate::FromPkcs12(platform, Fixture("rsa-nonrep.der"), std::nullopt, false),
                 PalloxException);
    EXPECT_EQ(platform.ScriptedInput.HiddenSessions, 0);
    EXPECT_TRUE(platform.ScriptedInput.Error.empty());
}

TEST_F(FromPkcs12Test, MissingFileIsAFileSystemError) {
    EXPECT_THROW((void)CliCertificate::FromPkcs12(platform, Fixture("no-such.p12"), std::nullopt, false),
                 std::filesystem::filesystem_error);
}

TEST_F(FromPkcs12Test, FullChainAppendsTheFileCertificatesWithoutKeyInFileOrder) {
    const auto passwordFile = scratch.Write("password.txt", "Korvane-Test-1");
    const auto chain = CliCertificate::FromPkcs12(platform, Fixture("chain.p12"), passwordFile, true);
    EXPECT_EQ(Subjects(chain),
              (std::vector<Text>{u"Korvane Chain Signer", u"Korvane Test Intermediate", u"Korvane Test CA"}));
    // The certificates after the leaf come from a second import of the file and are kept only when
    // they have no key of their own.
    EXPECT_FALSE(chain.Chain()[1]->HasAssociatedPrivateKey());

    // The second key-bearing certificate of the file never joins the chain, nor leads it.
    const auto twoKeys = CliCertificate::FromPkcs12(platform, Fixture("two-keys.p12"), passwordFile, true);
    EXPECT_EQ(Subjects(twoKeys), (std::vector<Text>{u"Korvane Leaf A", u"Korvane Test CA"}));

    // The same file without the full chain gives the leaf alone, so the extra certificates above
    // come from that switch.
    const auto leafOnly = CliCertificate::FromPkcs12(platform, Fixture("chain.p12"), passwordFile, false);
    EXPECT_EQ(Subjects(leafOnly), std::vector<Text>{u"Korvane Chain Signer"});
}

using FromStoreTest = CliCertificateTest;

TEST_F(FromStoreTest, ThumbprintIgnoresColonsBlanksAndLetterCase) {
    const Text thumbprint = ThumbprintOf("rsa-nonrep");
    Text withColons;
    Text withBlanks;
    // Walks the thumbprint two hex digits at a time: "AB12" becomes "AB:12" in one form and " AB
    // 12" in the other, so leading and doubled blanks are covered. The trailing blank is added in
    // the loop below.
    for (std::size_t index = 0; index < thumbprint.size(); index += 2) {
        withColons += (index == 0 ? u"" : u":") + thumbprint.substr(index, 2);
        withBlanks += (index == 0 ? u" " : u"  ") + thumbprint.substr(index, 2);
    }
    Text lower = thumbprint;
    for (auto& unit : lower) {
        unit = static_cast<char16_t>(std::tolower(unit));
    }
    for (const Text& written : {thumbprint, withColons, withBlanks + u" ", lower}) {
        SCOPED_TRACE(Core::Base::Utf8FromUtf16(written));
        // FromStore takes ownership of the store's certificates, so each round puts in new ones.
        // The CA goes first, so the match has to be searched for and is not simply the first
        // entry.
        platform.Store.push_back(Certificates::PlatformUnderTest().FixtureCertificate("ca"));
        platform.Store.push_back(Certificates::PlatformUnderTest().FixtureCertificateWithKey("rsa-nonrep"));
        const auto found = CliCertificate::FromStore(platform, written, false);
        EXPECT_EQ(found.Origin(), CertificateOrigin::Store);
        EXPECT_EQ(Subjects(found), std::vector<Text>{u"Korvane Test Signer"});
    }
    // Without the full chain the chain engine must not be asked at all.
    EXPECT_TRUE(platform.ChainRequests.empty());
}

TEST_F(FromStoreTest, UnknownOrHyphenatedThumbprintIsAUsageErrorThatRepeatsIt) {
    Text hyphenated = ThumbprintOf("rsa-nonrep");
    // One hyphen after the first two digits is enough: it is not stripped as ":" and blanks are,
    // so the thumbprint equals none in the store.
    hyphenated.insert(2, u"-");
    const std::string written = Core::Base::Utf8FromUtf16(hyphenated);
    // "00 11" cleans to four digits, too short for a SHA-1 thumbprint. The message must still
    // repeat it as written, blank included, not in its cleaned form.
    for (const std::string& thumbprint : {written, std::string("00 11")}) {
        platform.Store.push_back(Certificates::PlatformUnderTest().FixtureCertificateWithKey("rsa-nonrep"));
        try {
            (void)CliCertificate::FromStore(platform, Core::Base::Utf16FromUtf8(thumbprint), false);
            FAIL() << "found " << thumbprint;
        } catch (const CliUsageException& error) {
            EXPECT_EQ(error.Message(), "nenhum certificado com thumbprint " + thumbprint + " na loja do utilizador");
        }
    }
}

TEST_F(FromStoreTest, FirstOfEqualThumbprintsIsTakenAndEveryOtherReleasedAtOnce) {
    platform.Store.push_back(Tracked(Certificates::PlatformUnderTest().FixtureCertificate("ca"), "ca", released));
    // Both entries have the same thumbprint, but only the first is loaded with its key, so the key
    // check below tells which of the two was taken.
    platform.Store.push_back(
        Tracked(Certificates::PlatformUnderTest().FixtureCertificateWithKey("rsa-nonrep"), "first", released));
    platform.Store.push_back(
        Tracked(Certificates::PlatformUnderTest().FixtureCertificate("rsa-nonrep"), "second", released));
    {
        const auto found = CliCertificate::FromStore(platform, ThumbprintOf("rsa-nonrep"), false);
        EXPECT_TRUE(found.Leaf().HasAssociatedPrivateKey());
        // FromStore holds the store's list in a local variable, so the certificates it did not
        // take are released by the time it returns, while the chosen one lives on in the result.
        EXPECT_EQ((std::vector<std::string>(released->begin(), released->end())),
                  (std::vector<std::string>{"ca", "second"}));
    }
    // Leaving the block destroys the result, and only then is the chosen certificate released.
    EXPECT_EQ(*released, (std::vector<std::string>{"ca", "second", "first"}));
}

TEST_F(FromStoreTest, FullChainTakesWhatTheChainEngineFound) {
    const Text leafThumbprint = ThumbprintOf("chain-leaf");
    struct Case {
        const char* Name;
        std::vector<std::string> Found;
        std::vector<Text> Expected;
    };
    // The leaf is put first by FromStore and the engine's certificates follow in the order it gave
    // them. Finding none is not an error: the chain is then the leaf alone.
    const std::vector<Case> cases{
        {"whole chain",
         {"intermediate", "ca"},
         {u"Korvane Chain Signer", u"Korvane Test Intermediate", u"Korvane Test CA"}},
        {"issuer only", {"intermediate"}, {u"Korvane Chain Signer", u"Korvane Test Intermediate"}},
        {"issuer unavailable", {}, {u"Korvane Chain Signer"}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.Name);
        // The end of the previous case logged its own releases, which would upset the counts
        // below.
        released->clear();
        platform.Store.push_back(
            Tracked(Certificates::PlatformUnderTest().FixtureCertificateWithKey("chain-leaf"), "chain-leaf", released));
        for (const auto& name : testCase.Found) {
            platform.ChainFound.push_back(
                Tracked(Certificates::PlatformUnderTest().FixtureCertificate(name), name, released));
        }
        {
            const auto found = CliCertificate::FromStore(platform, leafThumbprint, true);
            EXPECT_EQ(Subjects(found), testCase.Expected);
            // Requests pile up over the cases, so the last one belongs to this call; it must name
            // the leaf.
            EXPECT_EQ(platform.ChainRequests.back(), leafThumbprint);
            // The store held only the leaf and every certificate found joined the chain, so
            // nothing may be released while the result lives.
            EXPECT_TRUE(released->empty());
        }
        // Each certificate of the chain is released once, with the certificate.
        EXPECT_EQ(released->size(), testCase.Expected.size());
    }
}

TEST(CliCertificate, RefusesAnEmptyChain) {
    // Leaf() reads the front of the chain without a check, so the constructor has to refuse an
    // empty one. Callers can catch the refusal as std::invalid_argument.
    EXPECT_THROW(CliCertificate({}, CertificateOrigin::File), std::invalid_argument);
}

} // namespace
} // namespace Korvane::Pallox::Cli
