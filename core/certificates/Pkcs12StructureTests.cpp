/*
 * Tests the path a PKCS#12 file takes before anything is decrypted: the outer structure is
 * decoded, its contents are summarized as far as they can be read without a password, and the
 * summary and the MAC's iteration count are held to limits. The input is fixture files, short
 * malformed byte strings and nested structures put together by two small encoding helpers. A
 * decoded structure holds spans into the file's bytes, so tests that go on to use one keep those
 * bytes in a named local until the last check.
 */
#include "core/base/PalloxException.h"
#include "core/certificates/DerReader.h"
#include "core/certificates/Pkcs12Contents.h"
#include "core/certificates/Pkcs12Limits.h"
#include "core/certificates/Pkcs12Structure.h"
#include "tests/support/FixtureFiles.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace Korvane::Pallox::Core::Certificates {
namespace {

using Tests::ReadFixture;
using Bytes = std::vector<std::uint8_t>;

struct FixtureCase {
    const char* File;
    Pkcs12IntegrityMode Mode;
    std::uint64_t MacIterations; // 0: no MAC
};

class Pkcs12FixtureDecoding : public testing::TestWithParam<FixtureCase> {};

TEST_P(Pkcs12FixtureDecoding, DecodesTheOuterStructure) {
    const Bytes file = ReadFixture(GetParam().File);
    const Pkcs12Structure pfx = DecodePkcs12(file);
    EXPECT_EQ(pfx.Mode, GetParam().Mode);
    // Fatal on a mismatch; the block below then runs just for the fixtures that list an iteration
    // count.
    ASSERT_EQ(pfx.MacData.has_value(), GetParam().MacIterations != 0);
    if (pfx.MacData) {
        EXPECT_EQ(pfx.MacData->Iterations, GetParam().MacIterations);
        EXPECT_EQ(pfx.MacData->Digest, Pkcs12MacDigest::Sha256);
        // 32 bytes is the full length of a SHA-256 output.
        EXPECT_EQ(pfx.MacData->Mac.size(), 32U);
    }
    // The summary needs no password, so it must work for the encrypted fixtures too. It also has
    // to accept the MAC count of 300001: decoding and summarizing enforce no such limit, which is
    // left to CheckMacIterations.
    EXPECT_NO_THROW((void)SummarizePkcs12Contents(pfx));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Pkcs12FixtureDecoding,
                         testing::Values(FixtureCase{"password.p12", Pkcs12IntegrityMode::Password, 2048},
                                         FixtureCase{"empty-password.p12", Pkcs12IntegrityMode::Password, 2048},
                                         FixtureCase{"no-password.p12", Pkcs12IntegrityMode::Password, 2048},
                                         FixtureCase{"huge-mac-iteration.p12", Pkcs12IntegrityMode::Password, 300001},
                                         FixtureCase{"no-mac.p12", Pkcs12IntegrityMode::None, 0},
                                         FixtureCase{"no-mac-encrypted.p12", Pkcs12IntegrityMode::None, 0},
                                         FixtureCase{"two-keys.p12", Pkcs12IntegrityMode::Password, 2048}));

// Passes only for the wrapped refusal. FAIL() returns from this helper instead of throwing, so the
// handler sees nothing but errors from the decoding, and an exception of another type escapes and
// fails the calling test.
void ExpectNotPkcs12(const Bytes& bytes) {
    try {
        (void)DecodePkcs12(bytes);
        FAIL() << "decoded";
    } catch (const Base::PalloxException& error) {
        EXPECT_EQ(error.Code(), "ERR_INVALID_ARGUMENT");
        EXPECT_EQ(error.Message(), "The file is not a PKCS#12 certificate file.");
        // The public message is the same for each malformed input; the inner error is what still
        // tells them apart.
        EXPECT_NE(error.Inner(), nullptr);
    }
}

TEST(Pkcs12Decoding, RefusesBytesAfterTheStructure) {
    ExpectNotPkcs12(ReadFixture("trailing-byte.p12"));
}

TEST(Pkcs12Decoding, RefusesEveryTruncation) {
    const Bytes file = ReadFixture("password.p12");
    // Takes prefixes of 0, 97, 194 and so on bytes. The bound is strict, so the complete file,
    // which would decode, is never among them.
    for (std::size_t size = 0; size < file.size(); size += 97) {
        ExpectNotPkcs12(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size)));
    }
}

TEST(Pkcs12Decoding, RefusesMalformedEncodings) {
    // In the indefinite-length case the two zero bytes end the sequence at once, leaving it empty.
    // In the next, 0x85 announces five length bytes, here 0x0100000000 or 4 GiB, with no content
    // behind them. The version byte 0x83 is -125 in two's complement; read as unsigned it would be
    // 131.
    const std::vector<Bytes> cases = {
        {},
        {0x30},
        {0x30, 0x80, 0x00, 0x00},                   // indefinite length
        {0x30, 0x85, 0x01, 0x00, 0x00, 0x00, 0x00}, // length beyond the data
        {0x1F, 0x01, 0x00},                         // multi-byte tag
        {0x30, 0x03, 0x02, 0x01, 0x02},             // version 2
        {0x30, 0x03, 0x02, 0x01, 0x83},             // negative version
        {0x04, 0x00},                               // not a sequence
    };
    for (const Bytes& bytes : cases) {
        ExpectNotPkcs12(bytes);
    }
}

TEST(Pkcs12Contents, SummarizesWhatIsVisibleBeforeDecryption) {
    // openssl puts the certificates into encrypted contents and the key into a shrouded bag in the clear.
    const Bytes password = ReadFixture("password.p12");
    const auto encrypted = SummarizePkcs12Contents(DecodePkcs12(password));
    // One count for the encrypted contents and one for the shrouded key bag. The key is counted
    // because its bag is visible; the certificates stay at zero because theirs are not.
    EXPECT_EQ(encrypted.KeyDerivationIterations, (std::vector<std::uint64_t>{2048, 2048}));
    EXPECT_EQ(encrypted.PrivateKeys, 1U);
    EXPECT_EQ(encrypted.Certificates, 0U);

    const Bytes twoKeys = ReadFixture("two-keys.p12");
    const auto clear = SummarizePkcs12Contents(DecodePkcs12(twoKeys));
    EXPECT_EQ(clear.PrivateKeys, 2U);
    EXPECT_EQ(clear.Certificates, 3U);
}

// Writes one element with a definite length: a single length byte below 128, otherwise 0x82 and
// two bytes, so 300 becomes 82 01 2C. Content must stay under 65536 bytes, as higher length bits
// are dropped.
Bytes Tlv(std::uint8_t tag, const Bytes& content) {
    Bytes element = {tag};
    if (content.size() < 0x80) {
        element.push_back(static_cast<std::uint8_t>(content.size()));
    } else {
        element.push_back(0x82);
        element.push_back(static_cast<std::uint8_t>(content.size() >> 8U));
        element.push_back(static_cast<std::uint8_t>(content.size() & 0xFFU));
    }
    std::ranges::copy(content, std::back_inserter(element));
    return element;
}

// Takes the first part by value, so the identifier that the nesting loop passes in each round
// stays unchanged.
Bytes Concat(Bytes first, const Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

TEST(Pkcs12Contents, RefusesSafeContentsNestedWithoutEnd) {
    const Bytes safeContentsBagId = {0x06, 0x0B, 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x0C, 0x0A, 0x01, 0x06};
    Bytes safeContents = Tlv(0x30, {});
    // Each round makes the previous contents the value of one bag (inner sequence) and puts that
    // bag into new contents (outer sequence), giving 20 levels around an empty one.
    for (int depth = 0; depth < 20; ++depth) {
        safeContents = Tlv(0x30, Tlv(0x30, Concat(safeContentsBagId, Tlv(0xA0, safeContents))));
    }
    const Bytes dataOid = {0x06, 0x09, 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x07, 0x01};
    const Bytes authSafe = Tlv(0x30, Tlv(0x30, Concat(dataOid, Tlv(0xA0, Tlv(0x04, safeContents)))));
    // Filled by hand, without the outer decoder: there is no MAC and Buffers stays null. The span
    // refers to authSafe, which therefore has to outlive pfx.
    Pkcs12Structure pfx;
    pfx.AuthenticatedSafe = authSafe;
    EXPECT_THROW((void)SummarizePkcs12Contents(pfx), DerFormatError);
}

struct LimitCase {
    const char* Name;
    Pkcs12ContentSummary Summary;
    bool Exceeds;
};

TEST(Pkcs12Limits, BoundEachDerivationTheirTotalAndTheCounts) {
    const Pkcs12Limits limits;
    // Each summary lists the derivation counts, then keys, then certificates. The third case adds
    // up to 1000001 although none of its counts is above 300000, so only the check of the total
    // can refuse it; the first case passes with 900000.
    const std::vector<LimitCase> cases = {
        {"at every limit", {{300000, 300000, 300000}, 200, 200}, false},
        {"one derivation over", {{300001}, 1, 1}, true},
        {"total over", {{300000, 300000, 300000, 100001}, 1, 1}, true},
        {"too many keys", {{}, 201, 1}, true},
        {"too many certificates", {{}, 1, 201}, true},
    };
    for (const LimitCase& c : cases) {
        if (c.Exceeds) {
            EXPECT_THROW(CheckContentLimits(c.Summary, limits), Pkcs12LimitExceeded) << c.Name;
        } else {
            EXPECT_NO_THROW(CheckContentLimits(c.Summary, limits)) << c.Name;
        }
    }
    EXPECT_NO_THROW(CheckImportedCounts(200, 200, limits));
    EXPECT_THROW(CheckImportedCounts(201, 1, limits), Pkcs12LimitExceeded);
    EXPECT_THROW(CheckImportedCounts(1, 201, limits), Pkcs12LimitExceeded);
}

TEST(Pkcs12Limits, HugeIterationFixturesExceedTheDefaults) {
    const Bytes mac = ReadFixture("huge-mac-iteration.p12");
    EXPECT_THROW(CheckMacIterations(DecodePkcs12(mac), Pkcs12Limits{}), Pkcs12LimitExceeded);

    const Bytes derivation = ReadFixture("huge-iteration.p12");
    const Pkcs12Structure pfx = DecodePkcs12(derivation);
    // This file's MAC is within the limit, which shows that the refusal below comes from the
    // derivation count in its contents.
    EXPECT_NO_THROW(CheckMacIterations(pfx, Pkcs12Limits{}));
    try {
        CheckContentLimits(SummarizePkcs12Contents(pfx), Pkcs12Limits{});
        FAIL() << "accepted";
    } catch (const Pkcs12LimitExceeded& error) {
        EXPECT_EQ(std::string(error.what()), "A key-derivation iteration count 300001 is above the limit of 300000.");
    }
}

} // namespace
} // namespace Korvane::Pallox::Core::Certificates
