/*
 * Checks how base64 text becomes a 32-byte hash and how the same kind of hash is taken out of a
 * DigestInfo. The decoder is first tested alone, through a helper that sets the capacity of its
 * buffer, and then behind DecodeHash, where the message tells a missing text from one of the wrong
 * size. Inputs and expected results mostly stand in tables, so a new rule usually needs just a new
 * row.
 */
#include "core/base/PalloxException.h"
#include "core/signing/Base64Decoder.h"
#include "core/signing/HashSigning.h"

#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace Korvane::Pallox::Core::Signing {
namespace {

using Base::Text;

// Cuts the buffer to the length that the decoder reports, so that a case compares the exact bytes;
// no value means that the text was refused.
std::optional<std::vector<std::uint8_t>> Decode(Base::TextView text, std::size_t capacity) {
    std::vector<std::uint8_t> buffer(capacity);
    const auto length = DecodeBase64(text, buffer);
    if (!length) {
        return std::nullopt;
    }
    buffer.resize(*length);
    return buffer;
}

TEST(Base64Decoder, DecodesStandardBase64AndRefusesEverythingElse) {
    using Bytes = std::vector<std::uint8_t>;
    struct Case {
        Text text;
        std::size_t capacity;
        std::optional<Bytes> bytes;
    };
    // ASCII white space is skipped even between padding signs, but padding is mandatory and
    // nothing may follow it. "Zm9v" makes three bytes, so it passes with capacity 3 and is refused
    // with capacity 2. U+0130 has the low byte 0x30, the digit '0': a decoder that narrowed each
    // UTF-16 unit to a byte would accept it.
    const Case cases[] = {
        {u"", 8, Bytes{}},
        {u"Zg==", 8, Bytes{'f'}},
        {u"Zm8=", 8, Bytes{'f', 'o'}},
        {u"Zm9v", 8, Bytes{'f', 'o', 'o'}},
        {u"+/+/", 8, Bytes{0xfb, 0xff, 0xbf}},
        {u" Zm\t9v\r\nYmFy \n", 8, Bytes{'f', 'o', 'o', 'b', 'a', 'r'}},
        {u"Zg= =", 8, Bytes{'f'}},
        {u"Zm9v", 3, Bytes{'f', 'o', 'o'}},
        {u"Zm9v", 2, std::nullopt},
        {u"Zg", 8, std::nullopt},
        {u"Zg=", 8, std::nullopt},
        {u"Z===", 8, std::nullopt},
        {u"Zg=a", 8, std::nullopt},
        {u"Zg==Zg==", 8, std::nullopt},
        {u"Zm9v=", 8, std::nullopt},
        {u"-_-_", 8, std::nullopt},
        {u"Zm9\u00A0v", 8, std::nullopt},
        {u"Zm9\u0130", 8, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Decode(c.text, c.capacity), c.bytes) << Base::Utf8FromUtf16(c.text);
    }
}

TEST(HashDecoding, GivesTheThirtyTwoBytesOfAStandardBase64Text) {
    Sha256Hash expected{};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Gives 0, 8, 16 and so on up to 31 * 8 = 248, which still fits a byte.
        expected[i] = static_cast<std::uint8_t>(i * 8);
    }
    EXPECT_EQ(HashSigning::DecodeHash(u"AAgQGCAoMDhASFBYYGhweICIkJigqLC4wMjQ2ODo8Pg="), expected);
    EXPECT_EQ(HashSigning::DecodeHash(u"AAgQGCAoMDhASFBY\r\nYGhweICIkJigqLC4 wMjQ2ODo8Pg="), expected);
}

TEST(HashDecoding, RefusesMissingAndMisSizedText) {
    const std::string required = "hash is required.";
    const std::string exact = "hash must be exactly 32 bytes (SHA-256), base64.";
    struct Case {
        std::optional<Text> text;
        std::string message;
    };
    // Text of spaces is not empty, so it fails the size check and not the "required" one. U+00C1
    // becomes 'A' when its top bit is dropped, so it must be refused as a whole unit.
    const Case cases[] = {
        {std::nullopt, required},
        {u"", required},
        {u"   ", exact},
        {Text(43, u'A'), exact},         // padding missing
        {Text(42, u'A') + u"==", exact}, // 31 bytes
        {Text(44, u'A'), exact},         // 33 bytes
        {Text(48, u'A'), exact},         // 36 bytes: beyond the decoding buffer
        {Text(4000, u'A'), exact},
        {Text(42, u'A') + u"-=", exact},
        {Text(42, u'A') + u"\u00C1=", exact},
    };
    for (const auto& c : cases) {
        try {
            static_cast<void>(HashSigning::DecodeHash(c.text));
            ADD_FAILURE() << "accepted " << Base::Utf8FromUtf16(c.text.value_or(u"(none)"));
        } catch (const Base::PalloxException& e) {
            EXPECT_EQ(e.Code(), "ERR_INVALID_ARGUMENT");
            EXPECT_EQ(e.Message(), c.message) << Base::Utf8FromUtf16(c.text.value_or(u"(none)"));
        }
    }
}

TEST(DigestInfo, ExtractsTheHashOfASha256DigestInfoOnly) {
    const std::vector<std::uint8_t> prefix = {0x30, 0x31, 0x30, 0x0d, 0x06, 0x09, 0x60, 0x86, 0x48, 0x01,
                                              0x65, 0x03, 0x04, 0x02, 0x01, 0x05, 0x00, 0x04, 0x20};
    Sha256Hash hash{};
    for (std::size_t i = 0; i < hash.size(); ++i) {
        hash[i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    std::vector<std::uint8_t> digestInfo = prefix;
    digestInfo.insert(digestInfo.end(), hash.begin(), hash.end());
    EXPECT_EQ(HashSigning::TryExtractSha256(digestInfo), hash);

    const std::vector<std::uint8_t> sha1DigestInfo = {
        0x30, 0x21, 0x30, 0x09, 0x06, 0x05, 0x2b, 0x0e, 0x03, 0x02, 0x1a, 0x05, 0x00, 0x04, 0x14, 1,  2, 3,
        4,    5,    6,    7,    8,    9,    10,   11,   12,   13,   14,   15,   16,   17,   18,   19, 20};
    std::vector<std::uint8_t> shorter(digestInfo.begin(), digestInfo.end() - 1);
    std::vector<std::uint8_t> longer = digestInfo;
    longer.push_back(0);
    std::vector<std::uint8_t> changedPrefix = digestInfo;
    // Byte 12 lies inside the object identifier. Flipping one bit there keeps the length at 51, so
    // only the prefix comparison can refuse it.
    changedPrefix[12] ^= 0x01;
    for (const auto& refused : {sha1DigestInfo, shorter, longer, changedPrefix, std::vector<std::uint8_t>{}}) {
        EXPECT_EQ(HashSigning::TryExtractSha256(refused), std::nullopt) << refused.size();
    }
}

} // namespace
} // namespace Korvane::Pallox::Core::Signing
