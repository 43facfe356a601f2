/*
 * Checks that base64 is written in its standard padded form, and that a run over three hashes
 * keeps their order and ids, stops at the first failure and reports it with the right code.
 * Lambdas that record their input or throw take the place of the signing key, so no provider is
 * needed. Failures are compared as exception_ptr, which shows whether the very same exception
 * object came through.
 */
#include "core/base/PalloxException.h"
#include "core/certificates/CryptographicException.h"
#include "core/signing/Base64Encoder.h"
#include "core/signing/HashSignatures.h"

#include <gtest/gtest.h>
#include <string>

namespace Korvane::Pallox::Core::Signing {
namespace {

using Base::PalloxException;
using Certificates::CryptographicException;

// Fills the hash with one repeated byte, so that a lambda can tell the hashes apart by their first
// byte.
ValidatedHash HashOf(const char16_t* id, std::uint8_t fill) {
    ValidatedHash hash{id, {}};
    hash.Hash.fill(fill);
    return hash;
}

std::vector<ValidatedHash> ThreeHashes() {
    return {HashOf(u"h1", 1), HashOf(u"h2", 2), HashOf(u"h3", 3)};
}

TEST(Base64Encoder, WritesStandardPaddedBase64) {
    const std::pair<std::string, Base::Text> cases[] = {
        {"", u""},        {"f", u"Zg=="},          {"fo", u"Zm8="},
        {"foo", u"Zm9v"}, {"foobar", u"Zm9vYmFy"}, {"\xfb\xff\xbf", u"+/+/"},
    };
    for (const auto& [bytes, text] : cases) {
        const std::vector<std::uint8_t> raw(bytes.begin(), bytes.end());
        EXPECT_EQ(EncodeBase64(raw), text) << bytes;
    }
}

TEST(HashSignatures, SignsEveryHashInOrderUnderItsOwnId) {
    std::vector<std::uint8_t> seen;
    // The fake signature is the hash's first byte and 0xFF: for h1 the bytes 01 FF, in base64
    // "Af8=". A signature under the wrong id would therefore show in the entries.
    const auto entries = SignEachHash(ThreeHashes(), [&](const Sha256Hash& hash) {
        seen.push_back(hash[0]);
        return std::vector<std::uint8_t>{hash[0], 0xFF};
    });
    EXPECT_EQ(seen, (std::vector<std::uint8_t>{1, 2, 3}));
    const std::vector<Protocol::SignatureEntry> expected = {{u"h1", u"Af8="}, {u"h2", u"Av8="}, {u"h3", u"A/8="}};
    EXPECT_EQ(entries, expected);
}

// The key's provider fails the second of three hashes; the run stops there and keeps nothing.
TEST(HashSignatures, KeyFailuresBecomeProtocolErrorsWithTheFailureInside) {
    struct Case {
        std::int32_t hResult;
        const char* code;
        std::string message;
    };
    const Case cases[] = {
        {static_cast<std::int32_t>(0x800704C7U), "ERR_USER_CANCELLED", "The user cancelled the PIN prompt."},
        {static_cast<std::int32_t>(0x8010006EU), "ERR_USER_CANCELLED", "The user cancelled the PIN prompt."},
        {static_cast<std::int32_t>(0x80090016U), "ERR_SIGNING_FAILED",
         "Signing failed (0x80090016): Keyset does not exist"},
        {0x0000ABCD, "ERR_SIGNING_FAILED", "Signing failed (0x0000ABCD): Keyset does not exist"},
    };
    for (const auto& [hResult, code, message] : cases) {
        // Starts afresh for each case. The second call throws, so a final count of 2 proves that
        // the third hash was never tried.
        int calls = 0;
        // Made before the run, so that the test still holds the exception to compare with Inner()
        // afterwards.
        const auto keyFailure = std::make_exception_ptr(CryptographicException(hResult, "Keyset does not exist"));
        try {
            (void)SignEachHash(ThreeHashes(), [&](const Sha256Hash&) {
                if (++calls == 2) {
                    std::rethrow_exception(keyFailure);
                }
                return std::vector<std::uint8_t>{1};
            });
            ADD_FAILURE() << "no failure";
        } catch (const PalloxException& failure) {
            EXPECT_EQ(failure.Code(), code);
            EXPECT_EQ(failure.Message(), message);
            EXPECT_EQ(failure.Inner(), keyFailure);
        }
        EXPECT_EQ(calls, 2);
    }
}

TEST(HashSignatures, ARefusalOfTheSigningStepPassesThroughUnchanged) {
    // SignEachHash catches CryptographicException only, so this PalloxException must arrive as the
    // same object, with no second one wrapped around it.
    const auto refusal =
        std::make_exception_ptr(PalloxException("ERR_SIGNING_FAILED", "The produced signature does not verify."));
    try {
        (void)SignEachHash(ThreeHashes(),
                           [&](const Sha256Hash&) -> std::vector<std::uint8_t> { std::rethrow_exception(refusal); });
        ADD_FAILURE() << "no failure";
    } catch (const PalloxException&) {
        EXPECT_EQ(std::current_exception(), refusal);
    }
}

} // namespace
} // namespace Korvane::Pallox::Core::Signing
