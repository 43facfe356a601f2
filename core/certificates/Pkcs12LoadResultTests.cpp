/*
 * Runs fixture PKCS#12 files through Pkcs12LoadResult and checks what comes back: a status with
 * certificates, or a PalloxException with a code and message. A password that does not open a file
 * is a status, while a file the loader refuses is an exception, so the two have separate tables.
 * The tables and the first single tests use the import of the platform under test. Later ones pass
 * a ReplacedImport, which keeps the platform's crypto but lets the test choose, record or fail
 * what the reader returns.
 */
#include "core/base/PalloxException.h"
#include "core/certificates/CryptographicException.h"
#include "core/certificates/Pkcs12LoadResult.h"
#include "core/certificates/testing/FixturePasswords.h"
#include "core/certificates/testing/Pkcs12Checks.h"
#include "core/certificates/testing/TestCertificates.h"
#include "tests/support/FixtureFiles.h"

#include <algorithm>
#include <array>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace Korvane::Pallox::Core::Certificates {
namespace {

using namespace Testing;

// The function-local static creates the platform's object at the first call and keeps it until the
// program ends, so the reference stays valid across tests.
const IPkcs12Platform& Platform() {
    static const auto platform = Testing::PlatformUnderTest().PlatformPkcs12();
    return *platform;
}

// Without a limits argument the loader gets nullopt and applies its own defaults.
Pkcs12LoadResult LoadWith(const Bytes& file, const SecretText* password,
                          const std::optional<Pkcs12Limits>& limits = std::nullopt) {
    return Pkcs12LoadResult::Load(file, password, limits, Platform());
}

// The password is given by kind because empty and absent are different passwords:
// empty-password.p12 opens with Empty but not with Absent, and no-password.p12 the other way
// round.
struct StatusCase {
    const char* File;
    Password Given;
    Pkcs12LoadStatus Expected;
};

class Pkcs12Passwords : public testing::TestWithParam<StatusCase> {};

// A password that fails must come back as a status with no certificates; an exception would fail
// the test as well.
TEST_P(Pkcs12Passwords, OpenOnlyWithTheirOwnPassword) {
    const auto& c = GetParam();
    const Bytes file = ReadFixture(c.File);
    Pkcs12LoadResult result = LoadWith(file, PasswordFor(c.Given));
    EXPECT_EQ(result.Status(), c.Expected);
    // Rows that load are all compared with the same rsa-nonrep.der, so a new Ok row needs a
    // fixture holding that certificate.
    if (c.Expected == Pkcs12LoadStatus::Ok) {
        // ASSERT rather than EXPECT, since indexing an empty list on the next line would be
        // undefined.
        ASSERT_EQ(result.Certificates().size(), 1U);
        EXPECT_TRUE(std::ranges::equal(result.Certificates()[0]->RawData(), ReadFixture("rsa-nonrep.der")));
    } else {
        EXPECT_TRUE(result.Certificates().empty());
    }
}

// Without a MAC there may be nothing to test the password against: no-mac.p12 loads even with the
// wrong one. Once such a file's contents are encrypted, as in the two no-mac-encrypted files, a
// failed decryption is what shows the password to be wrong. The ber rows expect the same outcomes
// as their counterparts above.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, Pkcs12Passwords,
    testing::Values(StatusCase{"password.p12", Password::Right, Pkcs12LoadStatus::Ok},
                    StatusCase{"password.p12", Password::Wrong, Pkcs12LoadStatus::WrongPassword},
                    StatusCase{"password.p12", Password::Empty, Pkcs12LoadStatus::WrongPassword},
                    StatusCase{"password.p12", Password::Absent, Pkcs12LoadStatus::WrongPassword},
                    StatusCase{"empty-password.p12", Password::Empty, Pkcs12LoadStatus::Ok},
                    StatusCase{"empty-password.p12", Password::Absent, Pkcs12LoadStatus::WrongPassword},
                    StatusCase{"no-password.p12", Password::Absent, Pkcs12LoadStatus::Ok},
                    StatusCase{"no-password.p12", Password::Empty, Pkcs12LoadStatus::WrongPassword},
                    StatusCase{"no-mac.p12", Password::Wrong, Pkcs12LoadStatus::Ok},
                    StatusCase{"no-mac-encrypted.p12", Password::Right, Pkcs12LoadStatus::Ok},
                    StatusCase{"no-mac-encrypted.p12", Password::Wrong, Pkcs12LoadStatus::WrongPassword},
                    StatusCase{"no-mac-encrypted-contents.p12", Password::Right, Pkcs12LoadStatus::Ok},
                    StatusCase{"no-mac-encrypted-contents.p12", Password::Wrong, Pkcs12LoadStatus::WrongPassword},
                    StatusCase{"ber-password.p12", Password::Right, Pkcs12LoadStatus::Ok},
                    StatusCase{"ber-password.p12", Password::Wrong, Pkcs12LoadStatus::WrongPassword},
                    StatusCase{"ber-no-password.p12", Password::Absent, Pkcs12LoadStatus::Ok},
                    StatusCase{"ber-no-password.p12", Password::Empty, Pkcs12LoadStatus::WrongPassword},
                    StatusCase{"pbes2-3des.p12", Password::Right, Pkcs12LoadStatus::Ok},
                    StatusCase{"pbes2-aes192.p12", Password::Right, Pkcs12LoadStatus::Ok},
                    // A certificate of another type than X.509 beside the signer's is passed over.
                    StatusCase{"sdsi.p12", Password::Right, Pkcs12LoadStatus::Ok},
                    StatusCase{"sdsi-no-mac.p12", Password::Right, Pkcs12LoadStatus::Ok},
                    StatusCase{"sdsi-encrypted.p12", Password::Right, Pkcs12LoadStatus::Ok}));

// The question covers both the empty and the absent password, so empty-password.p12 and
// no-password.p12 both answer true. A file with no MAC answers false, even no-mac.p12, which loads
// with a wrong password: there is no MAC to verify.
TEST(Pkcs12LoadResult, TellsWhichFilesOpenWithoutARealPassword) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {"password.p12", false}, {"empty-password.p12", true},    {"no-password.p12", true},
        {"no-mac.p12", false},   {"no-mac-encrypted.p12", false}, {"ber-no-password.p12", true},
    };
    for (const auto& [file, expected] : cases) {
        // The file name is streamed in because a failure inside the loop would not show which row
        // it came from.
        EXPECT_EQ(Pkcs12LoadResult::MacVerifiesWithoutPassword(ReadFixture(file), std::nullopt, Platform()), expected)
            << file;
    }
}

// No password can help with a MAC beyond the limits, so none is asked for: the answer is the refusal.
TEST(Pkcs12LoadResult, RefusesAMacBeyondTheLimitsBeforeAnyPassword) {
    // Both files fail under the default limits, which nullopt selects.
    for (const char* file : {"huge-mac-iteration.p12", "nss.p12"}) {
        // Caught by hand, since both the code and the message are checked.
        try {
            (void)Pkcs12LoadResult::MacVerifiesWithoutPassword(ReadFixture(file), std::nullopt, Platform());
            // ADD_FAILURE does not leave the function, so the second file is still tried when the
            // first one answers.
            ADD_FAILURE() << file << " answered";
        } catch (const Base::PalloxException& error) {
            EXPECT_EQ(error.Code(), "ERR_INVALID_ARGUMENT");
            EXPECT_THAT(error.Message(),
                        testing::StartsWith("Unsupported PKCS#12 file (exceeds the loader limits): The MAC iteration"));
        }
    }
    // With the limit raised to 300001 the same file gets past the check and its MAC is really
    // computed; false then means that neither the empty nor the absent password fits.
    Pkcs12Limits raised;
    raised.MacIterations = 300'001;
    EXPECT_FALSE(
        Pkcs12LoadResult::MacVerifiesWithoutPassword(ReadFixture("huge-mac-iteration.p12"), raised, Platform()));
}

// One row of the refusal table. Name becomes the end of the test's name, so it must be unique and
// made of letters and digits. File holds the bytes themselves, not a path, which lets a row alter
// a fixture before loading it. MessageStart is only a prefix, so a row can leave out the detail
// that follows.
struct RefusalCase {
    std::string Name;
    Bytes File;
    std::string Code;
    std::string MessageStart;
};

class Pkcs12Refusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(Pkcs12Refusals, SayWhy) {
    const auto& c = GetParam();
    // The right password is used for each row, so the refusal cannot be put down to the password.
    // An empty optional means that the load succeeded.
    const auto refusal = RefusalOf([&] { (void)LoadWith(c.File, PasswordFor(Password::Right)); });
    ASSERT_TRUE(refusal.has_value()) << "loaded";
    EXPECT_EQ(refusal->Code(), c.Code);
    // Taking substr from position 0 never throws: a message shorter than the expected start simply
    // compares unequal, and the whole message is printed.
    EXPECT_EQ(refusal->Message().substr(0, c.MessageStart.size()), c.MessageStart) << refusal->Message();
}

// Takes the bytes by value, so the caller's are untouched. The table uses it to cut an oversized
// fixture down to exactly MaxFileSize.
Bytes Resized(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

// The fixtures are read while the table is built, before any test body runs. The size limit is
// inclusive: MaxFileSize bytes reach the decoder and more do not. Where a prefix includes a
// number, as with 600000 for NssExport and 300001 for the hidden key, the row also proves which
// count was refused.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, Pkcs12Refusals,
    testing::Values(RefusalCase{"TooLarge", ReadFixture("too-large.p12"), "ERR_INVALID_ARGUMENT",
                                "The certificate file is too large."},
                    // Exactly the maximum is decoded, and then refused for what follows the structure.
                    RefusalCase{"AtTheMaximum", Resized(ReadFixture("too-large.p12"), Pkcs12LoadResult::MaxFileSize),
                                "ERR_INVALID_ARGUMENT", "The file is not a PKCS#12 certificate file."},
                    RefusalCase{"TrailingByte", ReadFixture("trailing-byte.p12"), "ERR_INVALID_ARGUMENT",
                                "The file is not a PKCS#12 certificate file."},
                    RefusalCase{"Garbage", ReadFixture("ca.crt"), "ERR_INVALID_ARGUMENT",
                                "The file is not a PKCS#12 certificate file."},
                    RefusalCase{"HugeKeyDerivation", ReadFixture("huge-iteration.p12"), "ERR_INVALID_ARGUMENT",
                                "Unsupported PKCS#12 file (exceeds the loader limits): "},
                    RefusalCase{"HugeMac", ReadFixture("huge-mac-iteration.p12"), "ERR_INVALID_ARGUMENT",
                                "Unsupported PKCS#12 file (exceeds the loader limits): "},
                    RefusalCase{"NssExport", ReadFixture("nss.p12"), "ERR_INVALID_ARGUMENT",
                                "Unsupported PKCS#12 file (exceeds the loader limits): The MAC iteration count 600000"},
                    RefusalCase{"KeyHiddenInEncryptedContents", ReadFixture("hidden-huge-iteration.p12"),
                                "ERR_INVALID_ARGUMENT",
                                "Unsupported PKCS#12 file (exceeds the loader limits): A key-derivation iteration "
                                "count 300001"},
                    RefusalCase{"Rc4", ReadFixture("rc4.p12"), "ERR_INVALID_ARGUMENT",
                                "Unsupported PKCS#12 file: RC4 encryption is not supported."},
                    RefusalCase{"WithoutAnyKey", ReadFixture("certs-only.p12"), "ERR_NO_PRIVATE_KEY",
                                "The certificate file has no private key."}),
    [](const testing::TestParamInfo<RefusalCase>& param) { return param.param.Name; });

// The limits are tested in both directions. A bound of 2047 refuses password.p12, which loads
// under the defaults, and a bound of 400000 admits huge-iteration.p12, which the defaults refuse.
TEST(Pkcs12LoadResult, LimitsGivenByTheCallerReplaceTheDefaults) {
    const Bytes file = ReadFixture("password.p12");
    Pkcs12Limits tight;
    tight.KeyDerivationIterations = 2047;
    EXPECT_THROW((void)LoadWith(file, PasswordFor(Password::Right), tight), Base::PalloxException);
    Pkcs12Limits generous;
    generous.KeyDerivationIterations = 400'000;
    const Bytes huge = ReadFixture("huge-iteration.p12");
    EXPECT_EQ(LoadWith(huge, PasswordFor(Password::Right), generous).Status(), Pkcs12LoadStatus::Ok);
}

// Taking moves ownership to the caller: the result's own list is empty at once, and neither
// Dispose nor the destructor may touch the taken certificates or their key.
TEST(Pkcs12LoadResult, TakenCertificatesOutliveTheResult) {
    const Bytes file = ReadFixture("password.p12");
    std::vector<std::unique_ptr<ICertificate>> taken;
    {
        // The inner block destroys the result before the certificates are examined.
        Pkcs12LoadResult result = LoadWith(file, PasswordFor(Password::Right));
        taken = result.TakeCertificates();
        EXPECT_TRUE(result.Certificates().empty());
        result.Dispose();
        // A second Dispose must do no harm, nor must the destructor that follows it.
        result.Dispose();
    }
    ASSERT_EQ(taken.size(), 1U);
    EXPECT_TRUE(taken[0]->HasAssociatedPrivateKey());
}

// The key of a file's certificate lives only in memory, held by the certificate's context.
TEST(Pkcs12LoadResult, ALoadedCertificateSignsWithItsOwnKey) {
    const Bytes file = ReadFixture("password.p12");
    Pkcs12LoadResult result = LoadWith(file, PasswordFor(Password::Right));
    std::vector<std::unique_ptr<ICertificate>> taken = result.TakeCertificates();
    ASSERT_EQ(taken.size(), 1U);
    // The key is opened from a taken certificate, so signing relies on nothing but what the
    // certificate itself holds.
    const std::unique_ptr<IPrivateKey> key = taken[0]->OpenRsaPrivateKey(NoPromptWindow);
    ASSERT_NE(key, nullptr);
    // The remaining 29 bytes are zero. The length is what counts here: 32 bytes is the size of a
    // SHA-256 hash.
    const std::array<std::uint8_t, 32> hash{0x01, 0x02, 0x03};
    const std::vector<std::uint8_t> signature = key->SignHash(hash);
    // An RSA signature is as long as the modulus, so 256 bytes means a 2048-bit key.
    EXPECT_EQ(signature.size(), 256U);
    EXPECT_TRUE(key->VerifyHash(hash, signature));
}

// The platform may attach the file's one key to every certificate of the file; only the certificate
// whose public key that key belongs to is kept.
TEST(Pkcs12LoadResult, AChainFileGivesOnlyTheCertificateOfItsKey) {
    const Bytes file = ReadFixture("chain.p12");
    Pkcs12LoadResult result = LoadWith(file, PasswordFor(Password::Right));
    ASSERT_EQ(result.Status(), Pkcs12LoadStatus::Ok);
    ASSERT_EQ(result.Certificates().size(), 1U);
    // The count alone would also pass if an issuer's certificate had been kept instead of the
    // leaf, hence the comparison of the encoded bytes.
    EXPECT_TRUE(std::ranges::equal(result.Certificates()[0]->RawData(), ReadFixture("chain-leaf.der")));
    EXPECT_NE(result.Certificates()[0]->OpenRsaPrivateKey(NoPromptWindow), nullptr);
}

using Importer = std::function<std::vector<std::unique_ptr<ICertificate>>(std::span<const std::uint8_t> data,
                                                                          const SecretText* password)>;

// The platform's primitives with another import in place of the platform's.
class ReplacedImport final : public IPkcs12Platform {
public:
    // The function is kept for the object's lifetime, so anything a test's lambda captures by
    // reference must live at least as long.
    explicit ReplacedImport(Importer importer) : importer_(std::move(importer)) {}

    // The real crypto stays in place, so MAC checks and decryption before the import run as they
    // do in production.
    [[nodiscard]] const IPkcs12Crypto& Crypto() const noexcept override { return Platform().Crypto(); }
    [[nodiscard]] std::vector<std::unique_ptr<ICertificate>> ImportPfx(std::span<const std::uint8_t> data,
                                                                       const SecretText* password) const override {
        return importer_(data, password);
    }

private:
    Importer importer_;
};

// What the platform's reader returns is stood in for below, for the paths Wine's reader cannot show.
ReplacedImport Returning(std::vector<std::pair<const char*, bool>> fixtures) {
    // The reader made here ignores both the file and the password, and answers with the named
    // fixtures in the order given, each with or without its key. It builds new certificates at
    // each call, as ownership passes to the caller.
    return ReplacedImport([fixtures = std::move(fixtures)](std::span<const std::uint8_t>, const SecretText*) {
        std::vector<std::unique_ptr<ICertificate>> certificates;
        certificates.reserve(fixtures.size());
        for (const auto& [name, withKey] : fixtures) {
            certificates.push_back(withKey ? Testing::PlatformUnderTest().FixtureCertificateWithKey(name)
                                           : Testing::PlatformUnderTest().FixtureCertificate(name));
        }
        return certificates;
    });
}

// PKCS#12 stores names as big-endian UTF-16, so the text is encoded that way before the search:
// "a" is looked for as the bytes 00 61.
bool Contains(std::span<const std::uint8_t> bytes, std::u16string_view text) {
    return Testing::Contains(bytes, Utf16BigEndian(text));
}

TEST(Pkcs12LoadResult, GivesThePlatformReaderTheFileWithoutItsNames) {
    const Bytes file = ReadFixture("attributes.p12");
    // The names must be in the original file, or their absence later would prove nothing.
    ASSERT_TRUE(Contains(file, FixtureProviderName) && Contains(file, FixtureFriendlyName));
    Bytes given;
    // The span is only lent for the call, so the spy copies the bytes. It then hands them to the
    // platform's reader, so the Ok below also shows that the file without names can still be read.
    const ReplacedImport spy([&given](std::span<const std::uint8_t> data, const SecretText* password) {
        given.assign(data.begin(), data.end());
        return Platform().ImportPfx(data, password);
    });
    EXPECT_EQ(Pkcs12LoadResult::Load(file, PasswordFor(Password::Right), std::nullopt, spy).Status(),
              Pkcs12LoadStatus::Ok);
    // If the spy had never been called, the two checks below would pass on an empty buffer.
    ASSERT_FALSE(given.empty());
    EXPECT_FALSE(Contains(given, FixtureProviderName));
    EXPECT_FALSE(Contains(given, FixtureFriendlyName));
}

// Three certificates are returned and two kept: "ca" has no key and is dropped, while the other
// two stay in the order in which the reader gave them.
TEST(Pkcs12LoadResult, KeepsTheKeyBearingCertificatesInFileOrder) {
    const Bytes file = ReadFixture("two-keys.p12");
    Pkcs12LoadResult result = Pkcs12LoadResult::Load(file, PasswordFor(Password::Right), std::nullopt,
                                                     Returning({{"leaf-a", true}, {"leaf-b", true}, {"ca", false}}));
    ASSERT_EQ(result.Status(), Pkcs12LoadStatus::Ok);
    ASSERT_EQ(result.Certificates().size(), 2U);
    EXPECT_TRUE(std::ranges::equal(result.Certificates()[0]->RawData(), ReadFixture("leaf-a.der")));
    EXPECT_TRUE(std::ranges::equal(result.Certificates()[1]->RawData(), ReadFixture("leaf-b.der")));
}

// A file without keys is refused before the reader (the Pkcs12Refusals table); here the file has a key, but
// the reader attaches it to none of the certificates.
TEST(Pkcs12LoadResult, RefusesAFileWhoseKeyBelongsToNoCertificate) {
    const Bytes file = ReadFixture("password.p12");
    // The reader does return certificates, two of them, so this differs from an empty answer. The
    // code and message are nonetheless those of a file without any key.
    try {
        (void)Pkcs12LoadResult::Load(file, PasswordFor(Password::Right), std::nullopt,
                                     Returning({{"rsa-nonrep", false}, {"ca", false}}));
        FAIL() << "loaded";
    } catch (const Base::PalloxException& error) {
        EXPECT_EQ(error.Code(), "ERR_NO_PRIVATE_KEY");
        EXPECT_EQ(error.Message(), "The certificate file has no private key.");
    }
}

TEST(Pkcs12LoadResult, AReaderFailureIsAWrongPasswordOnlyWithoutAMac) {
    // The return type is spelled out because the body only throws: it would be deduced as void,
    // which does not convert to Importer.
    const ReplacedImport failing(
        [](std::span<const std::uint8_t>, const SecretText*) -> std::vector<std::unique_ptr<ICertificate>> {
            // NTE_BAD_DATA, with the platform's own words.
            throw CryptographicException(static_cast<std::int32_t>(0x80090005U), "decryption failed");
        });
    // With no MAC, nothing has confirmed the password before the reader fails, so the failure is
    // reported as a wrong password.
    const Bytes unprotected = ReadFixture("no-mac-encrypted.p12");
    EXPECT_EQ(Pkcs12LoadResult::Load(unprotected, PasswordFor(Password::Wrong), std::nullopt, failing).Status(),
              Pkcs12LoadStatus::WrongPassword);
    // Here the MAC has already confirmed the password, so the same failure must lie in the file.
    // It becomes an exception that carries the reader's text and the original error.
    const Bytes protectedFile = ReadFixture("password.p12");
    try {
        (void)Pkcs12LoadResult::Load(protectedFile, PasswordFor(Password::Right), std::nullopt, failing);
        FAIL() << "loaded";
    } catch (const Base::PalloxException& error) {
        EXPECT_EQ(error.Code(), "ERR_INVALID_ARGUMENT");
        EXPECT_EQ(error.Message(), "Unsupported PKCS#12 file: decryption failed");
        EXPECT_NE(error.Inner(), nullptr);
    }
}

TEST(Pkcs12LoadResult, CountsWhatTheReaderReturnedAgainstTheLimits) {
    const Bytes file = ReadFixture("password.p12");
    Pkcs12Limits limits;
    // Three certificates come back against a limit of two. The one without a key counts too,
    // although it would not be kept.
    limits.Certificates = 2;
    EXPECT_THROW((void)Pkcs12LoadResult::Load(file, PasswordFor(Password::Right), limits,
                                              Returning({{"leaf-a", true}, {"leaf-b", true}, {"ca", false}})),
                 Base::PalloxException);
}

TEST(Pkcs12LoadResult, NeverWipesOrKeepsTheCallersPassword) {
    // Built here rather than through PasswordFor, so that the test owns the object and knows its
    // address.
    const SecretText password{std::u16string_view(Tests::FixturePassword)};
    const SecretText* seen = nullptr;
    const ReplacedImport spy([&seen](std::span<const std::uint8_t> data, const SecretText* given) {
        // Comparing addresses shows that the reader gets the caller's own object; equal text would
        // not rule out a copy.
        seen = given;
        return Returning({{"rsa-nonrep", true}}).ImportPfx(data, given);
    });
    const Bytes file = ReadFixture("password.p12");
    (void)Pkcs12LoadResult::Load(file, &password, std::nullopt, spy);
    EXPECT_EQ(seen, &password) << "the password reaches the reader without a copy";
    // The discarded result is already destroyed at this point, so a wipe during the load or in its
    // destructor would show.
    EXPECT_EQ(std::u16string_view(password.Units().data(), password.Size()),
              std::u16string_view(Tests::FixturePassword));
}

} // namespace
} // namespace Korvane::Pallox::Core::Certificates
