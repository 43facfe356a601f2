/*
 * Exercises the preparation of PKCS#12 files on fixture files. Successful cases walk both the
 * original and the rebuilt file with the loader's own reader and compare bags, integrity and
 * iteration counts. Refusal cases check the exact message and, through a counting wrapper around
 * the test crypto, how much was decrypted before the refusal. The remaining tests cover wrong
 * passwords, dropped attributes and the check for files that open without a password.
 */
#include "core/base/PalloxException.h"
#include "core/certificates/DerWriter.h"
#include "core/certificates/Pkcs12Contents.h"
#include "core/certificates/Pkcs12ImportPreparation.h"
#include "core/certificates/Pkcs12Mac.h"
#include "core/certificates/Pkcs12Structure.h"
#include "core/certificates/testing/FixturePasswords.h"
#include "core/certificates/testing/Pkcs12Checks.h"
#include "core/certificates/testing/TestPkcs12Crypto.h"
#include "tests/support/FixtureFiles.h"

#include <algorithm>
#include <exception>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace Korvane::Pallox::Core::Certificates {
namespace {

using namespace Testing;

// The bags are spans, partly into bytes that the arena owns, so the arena is kept together with
// them.
struct Walked {
    WipedBufferArena Arena;
    Pkcs12Structure Pfx;
    std::vector<Pkcs12Bag> Bags;
    Pkcs12ContentSummary Summary;
};

// The file as the loader's own walk sees it once decrypted.
std::unique_ptr<Walked> Walk(std::span<const std::uint8_t> file, const SecretText* password) {
    auto walked = std::make_unique<Walked>();
    walked->Pfx = DecodePfx(file);
    // The walk itself may end with this function: the bags are copied out, and the arena they
    // refer to lives on in the result.
    Pkcs12ContentWalk walk(walked->Pfx.AuthenticatedSafe, walked->Arena);
    walk.DecryptContents(password, TestPkcs12Crypto());
    walked->Bags = walk.Bags();
    walked->Summary = walk.Summary();
    return walked;
}

// Keys compare in their definite-length form: a BER file's keys are rebuilt in it.
Bytes DefiniteValue(const Pkcs12Bag& bag) {
    // A certificate bag holds the bytes from inside its OCTET STRING, which the rebuild has to
    // carry over unchanged, so they are compared as they are.
    if (bag.Kind == Pkcs12BagKind::Certificate) {
        return {bag.Value.begin(), bag.Value.end()};
    }
    WipedBufferArena arena;
    const auto definite = ReencodeDefinite(DerReader(bag.Value).Read(), arena);
    return {definite.Span().begin(), definite.Span().end()};
}

// Order counts: bags are compared pairwise, and lists of different length are unequal. The ids are
// spans, which have no equality of their own, so their bytes are compared one by one.
bool SameBags(const std::vector<Pkcs12Bag>& left, const std::vector<Pkcs12Bag>& right) {
    return std::ranges::equal(left, right, [](const Pkcs12Bag& a, const Pkcs12Bag& b) {
        return a.Kind == b.Kind && DefiniteValue(a) == DefiniteValue(b) &&
               std::ranges::equal(a.LocalKeyIds, b.LocalKeyIds,
                                  [](auto x, auto y) { return std::ranges::equal(x, y); });
    });
}

// Whether the failure is the platform's word that it has no such cipher: Wine's CNG has no RC2, while
// natively the OpenSSL double has every primitive.
bool PlatformLacks(const char* cipher, const Base::PalloxException& error) {
    // Rethrowing is how the type of the inner exception is recovered. The whole message has to
    // match, so a case that may lack RC2 is not excused by some other missing primitive.
    try {
        std::rethrow_exception(error.Inner());
    } catch (const Pkcs12CryptoUnavailable& unavailable) {
        return std::string(unavailable.what()) == std::string(cipher) + " decryption is not available on this system.";
    } catch (...) {
        return false;
    }
}

// The counts are what the loader reports for the file, which can exceed the bags it keeps: the
// SDSI fixtures count 2 certificates although one of them is left out.
struct LoadCase {
    const char* File;
    Password Given;
    std::size_t PrivateKeys;
    std::size_t Certificates;
    // The one cipher of the file the platform may lack (RC2 under Wine); any other failure fails the case.
    const char* MayLack = nullptr;
};

class Pkcs12Preparation : public testing::TestWithParam<LoadCase> {};

// Every scheme and encoding the loader reads gives a DER file holding the same bags, no encrypted contents,
// the same kind of integrity, and a MAC that the same password verifies.
TEST_P(Pkcs12Preparation, RebuildsEveryReadableFileWithTheSameBags) {
    const auto& c = GetParam();
    const Bytes file = ReadFixture(c.File);
    const SecretText* password = PasswordFor(c.Given);
    std::optional<Pkcs12PreparedImport> prepared;
    try {
        prepared = PreparePkcs12Import(file, password, Pkcs12Limits{}, TestPkcs12Crypto());
    } catch (const Base::PalloxException& error) {
        // Only the cipher named by the case leads to a skip; any other refusal is thrown on and
        // fails the test.
        if (c.MayLack != nullptr && PlatformLacks(c.MayLack, error)) {
            GTEST_SKIP() << c.File << " needs " << c.MayLack << ": " << error.Message();
        }
        throw;
    }
    // Has to stop the test on failure, because the optional is dereferenced from here on.
    ASSERT_TRUE(prepared.has_value());
    EXPECT_EQ(prepared->PrivateKeys, c.PrivateKeys);
    EXPECT_EQ(prepared->Certificates, c.Certificates);

    const auto original = Walk(file, password);
    const auto rebuilt = Walk(prepared->File.Span(), password);
    EXPECT_TRUE(SameBags(original->Bags, rebuilt->Bags));
    // A password MAC is the only integrity that the rebuild carries over; for any other mode the
    // rebuilt file has none.
    EXPECT_EQ(rebuilt->Pfx.Mode, original->Pfx.Mode == Pkcs12IntegrityMode::Password ? Pkcs12IntegrityMode::Password
                                                                                     : Pkcs12IntegrityMode::None);
    EXPECT_EQ(prepared->HasPasswordMac, rebuilt->Pfx.Mode == Pkcs12IntegrityMode::Password);
    if (prepared->HasPasswordMac) {
        EXPECT_TRUE(Pkcs12MacVerifies(rebuilt->Pfx, password, TestPkcs12Crypto()));
        // The platform repeats the MAC derivation on the rebuilt file, so its count must be the
        // one that was held against the limit.
        EXPECT_EQ(rebuilt->Pfx.MacData->Iterations, original->Pfx.MacData->Iterations);
    }
    // Each shrouded key records one iteration count and each encrypted part one more. With one
    // shrouded key the list must therefore have exactly one entry; a second would mean that
    // encrypted contents survived.
    const auto shrouded = std::ranges::count(rebuilt->Bags, Pkcs12BagKind::ShroudedKey, &Pkcs12Bag::Kind);
    EXPECT_EQ(rebuilt->Summary.KeyDerivationIterations.size(), static_cast<std::size_t>(shrouded))
        << "no encrypted contents are left";
    // A second rebuild changes nothing: the first one is already in the form the import is given.
    const auto again = PreparePkcs12Import(prepared->File.Span(), password, Pkcs12Limits{}, TestPkcs12Crypto());
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(std::ranges::equal(again->File.Span(), prepared->File.Span()));
}

// The numbers are private keys, then certificates. The file no-mac.p12 is prepared even with the
// wrong password: it has no MAC to fail and its contents need no decryption, so the password is
// never put to the test here.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, Pkcs12Preparation,
    testing::Values(
        LoadCase{"password.p12", Password::Right, 1, 2}, LoadCase{"ber-password.p12", Password::Right, 1, 2},
        LoadCase{"empty-password.p12", Password::Empty, 1, 1}, LoadCase{"no-password.p12", Password::Absent, 1, 1},
        LoadCase{"ber-no-password.p12", Password::Absent, 1, 1}, LoadCase{"no-mac.p12", Password::Wrong, 1, 1},
        LoadCase{"no-mac-encrypted.p12", Password::Right, 1, 1},
        LoadCase{"no-mac-encrypted-contents.p12", Password::Right, 1, 1},
        LoadCase{"two-keys.p12", Password::Right, 2, 3}, LoadCase{"attributes.p12", Password::Right, 1, 1},
        LoadCase{"legacy.p12", Password::Right, 1, 2, "RC2"}, LoadCase{"pbe-rc2-128.p12", Password::Right, 1, 2, "RC2"},
        LoadCase{"pbes2-3des.p12", Password::Right, 1, 2}, LoadCase{"pbes2-aes192.p12", Password::Right, 1, 2},
        // The SDSI certificate is counted, and left out of the rebuilt file.
        LoadCase{"sdsi.p12", Password::Right, 1, 2}, LoadCase{"sdsi-no-mac.p12", Password::Right, 1, 2},
        LoadCase{"sdsi-encrypted.p12", Password::Right, 1, 2}));

TEST(Pkcs12Preparation, LeavesOutFriendlyAndProviderNames) {
    const Bytes file = ReadFixture("attributes.p12");
    const Bytes friendlyName = Utf16BigEndian(FixtureFriendlyName);
    const Bytes providerName = Utf16BigEndian(FixtureProviderName);
    const Bytes friendlyNameOid = {0x06, 0x09, 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x09, 0x14};
    // Shows that the names are in the source file to begin with; without this the absence checks
    // below would pass for a file that never had them.
    ASSERT_TRUE(Contains(file, friendlyName) && Contains(file, providerName));
    const auto prepared = PreparePkcs12Import(file, PasswordFor(Password::Right), Pkcs12Limits{}, TestPkcs12Crypto());
    ASSERT_TRUE(prepared.has_value());
    EXPECT_FALSE(Contains(prepared->File.Span(), friendlyName));
    EXPECT_FALSE(Contains(prepared->File.Span(), providerName));
    // Looks for the attribute's type as well as its value, so an attribute left behind with an
    // empty value would also be noticed.
    EXPECT_FALSE(Contains(prepared->File.Span(), friendlyNameOid));
    // The pairing of key and certificate stays.
    const auto rebuilt = Walk(prepared->File.Span(), PasswordFor(Password::Right));
    // One key and one certificate are expected, and the size must be certain before the bags are
    // indexed. Equal localKeyId bytes are what still ties the two together.
    ASSERT_EQ(rebuilt->Bags.size(), 2U);
    EXPECT_EQ(rebuilt->Bags[0].LocalKeyIds.size(), 1U);
    EXPECT_TRUE(std::ranges::equal(rebuilt->Bags[0].LocalKeyIds[0], rebuilt->Bags[1].LocalKeyIds[0]));
}

struct WrongCase {
    const char* File;
    Password Given;
};

TEST(Pkcs12Preparation, AnswersWrongPasswordWhenTheMacOrTheEncryptedContentsRefuseIt) {
    // Absent and empty are swapped on purpose in two cases, since each must fail where the other
    // is right. With the wrong password hidden-huge-iteration.p12 gives no limit refusal, because
    // its MAC fails before the hidden count is ever seen. The last file has no MAC, so there the
    // decrypted contents themselves have to give the password away.
    const std::vector<WrongCase> cases = {
        {"password.p12", Password::Empty},
        {"ber-password.p12", Password::Wrong},
        {"no-password.p12", Password::Empty},
        {"empty-password.p12", Password::Absent},
        {"hidden-huge-iteration.p12", Password::Wrong},
        {"no-mac-encrypted-contents.p12", Password::Wrong},
    };
    for (const auto& c : cases) {
        const Bytes file = ReadFixture(c.File);
        EXPECT_FALSE(PreparePkcs12Import(file, PasswordFor(c.Given), Pkcs12Limits{}, TestPkcs12Crypto()).has_value())
            << c.File;
    }
}

// Counts the decryptions, so that a test can see none happened before a refusal.
class CountingCrypto final : public IPkcs12Crypto {
public:
    [[nodiscard]] std::unique_ptr<IPkcs12Digest> OpenDigest(Pkcs12DigestAlgorithm algorithm) const override {
        return TestPkcs12Crypto().OpenDigest(algorithm);
    }
    void DecryptCbc(const Pkcs12CipherKey& key, std::span<const std::uint8_t> iv, std::span<const std::uint8_t> input,
                    std::span<std::uint8_t> output) const override {
        // Counted before the call is passed on, so a decryption that throws is counted too.
        ++Decryptions;
        TestPkcs12Crypto().DecryptCbc(key, iv, input, output);
    }
    // Mutable because the interface's DecryptCbc is const.
    mutable int Decryptions = 0;
};

// Decryptions tells at which step the refusal must come: 0 means on what the file shows in the
// clear, 1 means after its encrypted contents were opened.
struct RefusalCase {
    std::string Name;
    const char* File;
    Pkcs12Limits Limits;
    std::string Message;
    int Decryptions;
};

class Pkcs12PreparationRefusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(Pkcs12PreparationRefusals, SayWhyBeforeTheImport) {
    const auto& c = GetParam();
    const Bytes file = ReadFixture(c.File);
    const CountingCrypto crypto;
    // The right password is used throughout, so an empty result cannot stand in for the refusal
    // under test.
    const auto refusal =
        RefusalOf([&] { (void)PreparePkcs12Import(file, PasswordFor(Password::Right), c.Limits, crypto); });
    ASSERT_TRUE(refusal.has_value()) << "prepared";
    EXPECT_EQ(refusal->Code(), "ERR_INVALID_ARGUMENT");
    EXPECT_EQ(refusal->Message(), c.Message);
    // The refusal has to keep the exception that caused it.
    EXPECT_NE(refusal->Inner(), nullptr);
    EXPECT_EQ(crypto.Decryptions, c.Decryptions);
}

// Starts from the default limits and changes just the one named by the member pointer, so a case
// shows only what it is about.
Pkcs12Limits With(std::uint64_t Pkcs12Limits::*member, std::uint64_t value) {
    Pkcs12Limits limits;
    limits.*member = value;
    return limits;
}

// Has its own name because std::size_t and std::uint64_t can be the same type, and an overload of
// With would then be a second definition of one function.
Pkcs12Limits WithCount(std::size_t Pkcs12Limits::*member, std::size_t value) {
    Pkcs12Limits limits;
    limits.*member = value;
    return limits;
}

constexpr const char* Limits = "Unsupported PKCS#12 file (exceeds the loader limits): ";

// The cases follow the order of the checks. With default limits nss.p12 stops at its MAC, 600000
// against 300000. Raising that limit to exactly 600000 lets the MAC pass, as only a count above
// the limit is refused, and the next stop is a key derivation visible in the clear, still with 0
// decryptions. In the same way 2048 against 2047 is refused before anything is decrypted, whereas
// hidden counts cost one decryption first.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, Pkcs12PreparationRefusals,
    testing::Values(
        RefusalCase{"NssExport",
                    "nss.p12",
                    {},
                    std::string(Limits) + "The MAC iteration count 600000 is above the limit of 300000.",
                    0},
        RefusalCase{"NssExportWithItsMacAllowed", "nss.p12", With(&Pkcs12Limits::MacIterations, 600000),
                    std::string(Limits) + "A key-derivation iteration count 600000 is above the limit of 300000.", 0},
        RefusalCase{"KeyHiddenInEncryptedContents",
                    "hidden-huge-iteration.p12",
                    {},
                    std::string(Limits) + "A key-derivation iteration count 300001 is above the limit of 300000.",
                    1},
        RefusalCase{"ClearDerivationsFirst", "password.p12", With(&Pkcs12Limits::KeyDerivationIterations, 2047),
                    std::string(Limits) + "A key-derivation iteration count 2048 is above the limit of 2047.", 0},
        RefusalCase{"KeyHiddenUnderPublicKeyIntegrity",
                    "public-key-integrity.p12",
                    {},
                    std::string(Limits) + "A key-derivation iteration count 300001 is above the limit of 300000.",
                    1},
        RefusalCase{"CertificatesInsideEncryptedContents", "ber-password.p12",
                    WithCount(&Pkcs12Limits::Certificates, 1),
                    std::string(Limits) + "The number of certificates 2 is above the limit of 1.", 1},
        RefusalCase{"KeysInsideEncryptedContents", "hidden-huge-iteration.p12",
                    [] {
                        // The iteration limit has to be raised as well: the hidden key's 300001
                        // iterations would exceed the default, and that refusal would hide the one
                        // about the number of keys.
                        Pkcs12Limits limits = With(&Pkcs12Limits::KeyDerivationIterations, 400000);
                        limits.PrivateKeys = 0;
                        return limits;
                    }(),
                    std::string(Limits) + "The number of private keys 1 is above the limit of 0.", 1},
        RefusalCase{"Rc4", "rc4.p12", {}, "Unsupported PKCS#12 file: RC4 encryption is not supported.", 0},
        // Decrypted under a verified MAC, the contents are the file's fault, not the password's.
        RefusalCase{"MalformedEncryptedContents",
                    "malformed-encrypted-contents.p12",
                    {},
                    "Unsupported PKCS#12 file: unexpected element",
                    1}),
    [](const testing::TestParamInfo<RefusalCase>& param) { return param.param.Name; });

// The counterpart of the refusals above: with 400000 allowed, the hidden count of 300001 passes
// and both files are prepared. One of them has public-key integrity, so its password is judged by
// its decrypted contents alone.
TEST(Pkcs12Preparation, ReadsTheHiddenKeyWhenTheLimitsAllowIt) {
    for (const char* name : {"hidden-huge-iteration.p12", "public-key-integrity.p12"}) {
        const Bytes file = ReadFixture(name);
        const auto prepared =
            PreparePkcs12Import(file, PasswordFor(Password::Right),
                                With(&Pkcs12Limits::KeyDerivationIterations, 400000), TestPkcs12Crypto());
        ASSERT_TRUE(prepared.has_value()) << name;
        EXPECT_EQ(prepared->PrivateKeys, 1U);
        EXPECT_EQ(prepared->Certificates, 1U);
    }
}

// A count beyond the limits must surface as a refusal. An answer of false would suggest that a
// password could help, when the file would be refused with any password.
TEST(Pkcs12MacVerifiesWithoutPassword, RefusesAMacBeyondTheLimitsInsteadOfAskingForAPassword) {
    struct Case {
        const char* File;
        Pkcs12Limits Limits;
        std::optional<bool> Answer; // nullopt: refused as beyond the limits
    };
    // The false answers have different grounds: password.p12 has a MAC that neither the absent nor
    // the empty password verifies, while no-mac-encrypted.p12 has no password MAC. The file
    // huge-mac-iteration.p12 is refused by default but answered once the limit is 300001, which
    // places its count just one above the default of 300000.
    const std::vector<Case> cases = {
        {"no-password.p12", {}, true},
        {"empty-password.p12", {}, true},
        {"password.p12", {}, false},
        {"ber-no-password.p12", {}, true},
        {"no-mac-encrypted.p12", {}, false},
        {"huge-mac-iteration.p12", {}, std::nullopt},
        {"nss.p12", {}, std::nullopt},
        {"huge-mac-iteration.p12", With(&Pkcs12Limits::MacIterations, 300001), false},
    };
    for (const auto& c : cases) {
        const Bytes file = ReadFixture(c.File);
        if (c.Answer) {
            EXPECT_EQ(Pkcs12MacVerifiesWithoutPassword(file, c.Limits, TestPkcs12Crypto()), *c.Answer) << c.File;
            continue;
        }
        try {
            (void)Pkcs12MacVerifiesWithoutPassword(file, c.Limits, TestPkcs12Crypto());
            // Reached only if the call returned, which is wrong for a case without an expected
            // answer.
            ADD_FAILURE() << c.File << " answered";
        } catch (const Base::PalloxException& error) {
            // Searching backwards from position 0 can match only at the very start, so this tests
            // for the prefix and leaves the counts in the rest of the message open.
            EXPECT_EQ(error.Message().rfind(Limits, 0), 0U) << error.Message();
        }
    }
}

} // namespace
} // namespace Korvane::Pallox::Core::Certificates
