/*
 * Checks the byte-level text encodings of certificate ids and thumbprints, and the password bytes
 * that PKCS#12 key derivation starts from, including how their buffer is wiped and moved.
 */
#include "core/certificates/CertificateIdText.h"
#include "core/certificates/Pkcs12KeyDerivation.h"

#include <gtest/gtest.h>
#include <vector>

namespace Korvane::Pallox::Core::Certificates {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(Base64UrlUnpadded, UsesTheUrlAlphabetWithoutPadding) {
    // The inputs cover each possible remainder of bytes modulo three, and the 0xFB and 0xFF values
    // reach the last two characters of the alphabet, where base64url differs from plain base64.
    const std::vector<std::pair<Bytes, Base::Text>> cases = {
        {{}, u""},
        {{0xFB}, u"-w"},
        {{0xFB, 0xFF}, u"-_8"},
        {{0xFB, 0xFF, 0xBF}, u"-_-_"},
        {{'f', 'o', 'o', 'b', 'a', 'r'}, u"Zm9vYmFy"},
    };
    for (const auto& [bytes, expected] : cases) {
        EXPECT_EQ(Base64UrlUnpadded(bytes), expected);
    }
    // Sixteen bytes is the size of a session id.
    EXPECT_EQ(Base64UrlUnpadded(Bytes(16, 0xFF)).size(), 22U);
}

TEST(UpperHex, WritesTwoUpperCaseDigitsPerByte) {
    EXPECT_EQ(UpperHex(Bytes{0x00, 0xAB, 0x7F}), u"00AB7F");
}

TEST(Pkcs12PasswordBytes, KeepsTheAbsentAndTheEmptyPasswordApart) {
    // No password gives no bytes at all, while an empty one still gives its two-byte terminator,
    // so the two lead to different derivation input.
    EXPECT_EQ(Pkcs12PasswordBytes(nullptr).Size(), 0U);

    const Base::SecretText empty;
    const auto terminator = Pkcs12PasswordBytes(&empty);
    EXPECT_EQ(Bytes(terminator.Span().begin(), terminator.Span().end()), (Bytes{0x00, 0x00}));

    // A letter outside Latin-1 and a surrogate pair go in as their big-endian code units.
    const char16_t units[] = {u'a', u'\u20AC', 0xD83D, 0xDE00};
    const Base::SecretText password(units);
    const auto bytes = Pkcs12PasswordBytes(&password);
    // Four code units of two bytes each plus the terminator make ten bytes.
    EXPECT_EQ(Bytes(bytes.Span().begin(), bytes.Span().end()),
              (Bytes{0x00, 'a', 0x20, 0xAC, 0xD8, 0x3D, 0xDE, 0x00, 0x00, 0x00}));
}

TEST(WipedBuffer, WipeZeroesInPlaceAndMovingEmptiesTheSource) {
    const Base::SecretText password(std::u16string_view(u"secret"));
    auto bytes = Pkcs12PasswordBytes(&password);
    bytes.Wipe();
    // Six letters and the terminator at two bytes each make 14. Wiping keeps that size and clears
    // only the contents.
    EXPECT_EQ(bytes.Size(), 14U);
    EXPECT_EQ(Bytes(bytes.Span().begin(), bytes.Span().end()), Bytes(14, 0));

    auto source = Pkcs12PasswordBytes(&password);
    const WipedBuffer<std::uint8_t> target = std::move(source);
    EXPECT_EQ(target.Size(), 14U);
    // An emptied source leaves the bytes with a single owner.
    EXPECT_EQ(source.Size(), 0U); // NOLINT(bugprone-use-after-move,clang-analyzer-cplusplus.Move)
}

} // namespace
} // namespace Korvane::Pallox::Core::Certificates
