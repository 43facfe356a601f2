#include "core/certificates/Pkcs12KeyDerivation.h"
#include "core/certificates/testing/TestPkcs12Crypto.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane::Pallox::Core::Certificates {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Text(std::string_view text) {
    // The length comes from the view, so NUL bytes inside the text are kept when the view was
    // built with its full length.
    return {text.begin(), text.end()};
}

Bytes Hex(std::string_view hex) {
    Bytes bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        // Takes two digits at a time, so the text needs an even number of them: "0c60" gives the
        // bytes 0C and 60.
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

// One derivation. The size of Expected is also the key length that is asked for.
struct Pbkdf2Case {
    Pkcs12DigestAlgorithm Digest;
    Bytes Password;
    Bytes Salt;
    std::uint64_t Iterations;
    Bytes Expected;
};

// Published vectors for HMAC-SHA-1 and SHA-256; the others (a key longer than one block, NUL bytes in
// password and salt) as an independent PBKDF2 computes them.
TEST(Pbkdf2, DerivesTheKnownKeys) {
    using namespace std::string_view_literals;
    // One iteration skips the XOR rounds and two run them once. The 25-byte SHA-1 key needs a
    // second block and cuts it to 5 bytes. The sv suffix keeps the NUL bytes, which a plain
    // literal would end at.
    const std::vector<Pbkdf2Case> cases = {
        {Pkcs12DigestAlgorithm::Sha1, Text("password"), Text("salt"), 1,
         Hex("0c60c80f961f0e71f3a9b524af6012062fe037a6")},
        {Pkcs12DigestAlgorithm::Sha1, Text("password"), Text("salt"), 4096,
         Hex("4b007901b765489abead49d926f721d065a429c1")},
        {Pkcs12DigestAlgorithm::Sha1, Text("passwordPASSWORDpassword"), Text("saltSALTsaltSALTsaltSALTsaltSALTsalt"),
         4096, Hex("3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038")},
        {Pkcs12DigestAlgorithm::Sha256, Text("password"), Text("salt"), 4096,
         Hex("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a")},
        {Pkcs12DigestAlgorithm::Sha384, Text("password"), Text("salt"), 2,
         Hex("54f775c6d790f21930459162fc535dbf04a939185127016a04176a0730c6f1f4fb48832ad1261baadd2cedd50814b1c8")},
        {Pkcs12DigestAlgorithm::Sha512, Text("pass\0word"sv), Text("sa\0lt"sv), 4096,
         Hex("9d9e9c4cd21fe4be24d5b8244c759665f39d98fc12a9ca759bb021db3cfadf345844aebe70dd8b2f6966f25f3613e1187bbd24ed2"
             "c"
             "a43ed13b246e4675be7ab9ce5cb1")},
    };
    for (const auto& c : cases) {
        const auto digest = Testing::TestPkcs12Crypto().OpenDigest(c.Digest);
        const auto key = DerivePbkdf2Key(*digest, c.Password, c.Salt, c.Iterations, c.Expected.size());
        EXPECT_EQ(Bytes(key.Span().begin(), key.Span().end()), c.Expected) << c.Iterations;
    }
}

TEST(Pbkdf2PasswordBytes, AreUtf8AndCannotTellTheAbsentFromTheEmptyPassword) {
    EXPECT_EQ(Pbkdf2PasswordBytes(nullptr).Size(), 0U);
    const Base::SecretText empty;
    EXPECT_EQ(Pbkdf2PasswordBytes(&empty).Size(), 0U);
    // "aé€" and U+1F512 (a surrogate pair), then a lone high surrogate.
    const char16_t units[] = {u'a', 0x00E9, 0x20AC, 0xD83D, 0xDD12, 0xD800};
    const Base::SecretText password{std::span<const char16_t>(units)};
    const auto bytes = Pbkdf2PasswordBytes(&password);
    EXPECT_EQ(Bytes(bytes.Span().begin(), bytes.Span().end()), Hex("61c3a9e282acf09f9492efbfbd"));
}

} // namespace
} // namespace Korvane::Pallox::Core::Certificates
