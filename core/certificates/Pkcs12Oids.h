#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

// Encoded object identifiers (the value bytes of the OID element) that the PKCS#12 walker recognises.
namespace Korvane::Pallox::Core::Certificates::Pkcs12Oids {

using Oid = std::span<const std::uint8_t>;

// 1.2.840.113549.1.7.x
inline constexpr std::array<std::uint8_t, 9> Data{0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x07, 0x01};
inline constexpr std::array<std::uint8_t, 9> SignedData{0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x07, 0x02};
inline constexpr std::array<std::uint8_t, 9> EnvelopedData{0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x07, 0x03};
inline constexpr std::array<std::uint8_t, 9> EncryptedData{0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x07, 0x06};
// 1.2.840.113549.1.9.21 (localKeyId), the one bag attribute kept, and 1.2.840.113549.1.9.22.1 (x509Certificate).
inline constexpr std::array<std::uint8_t, 9> LocalKeyId{0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x09, 0x15};
inline constexpr std::array<std::uint8_t, 10> X509Certificate{0x2A, 0x86, 0x48, 0x86, 0xF7,
                                                              0x0D, 0x01, 0x09, 0x16, 0x01};
// 1.2.840.113549.1.12.10.1.x, the bag types; the last byte tells them apart.
inline constexpr std::array<std::uint8_t, 10> BagPrefix{0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x0C, 0x0A, 0x01};
inline constexpr std::uint8_t KeyBag = 1;
inline constexpr std::uint8_t ShroudedKeyBag = 2;
inline constexpr std::uint8_t CertBag = 3;
inline constexpr std::uint8_t SafeContentsBag = 6;
// 1.2.840.113549.1.12.1.x, the password-based encryptions of PKCS#12 itself.
inline constexpr std::array<std::uint8_t, 9> Pkcs12PbePrefix{0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x0C, 0x01};
inline constexpr std::uint8_t PbeWithSha1And128BitRc4 = 1;
inline constexpr std::uint8_t PbeWithSha1And40BitRc4 = 2;
inline constexpr std::uint8_t PbeWithSha1And3KeyTripleDes = 3;
inline constexpr std::uint8_t PbeWithSha1And2KeyTripleDes = 4;
inline constexpr std::uint8_t PbeWithSha1And128BitRc2 = 5;
inline constexpr std::uint8_t PbeWithSha1And40BitRc2 = 6;
// 1.2.840.113549.1.5.x: 12 is PBKDF2, 13 PBES2, the small numbers the PBES1 schemes.
inline constexpr std::array<std::uint8_t, 8> Pkcs5Prefix{0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x05};
inline constexpr std::uint8_t Pbkdf2 = 12;
inline constexpr std::uint8_t Pbes2 = 13;
// 1.2.840.113549.2.x, PBKDF2's pseudo-random functions: 7 HMAC-SHA-1, 9 to 11 HMAC-SHA-256, -384, -512.
inline constexpr std::array<std::uint8_t, 7> DigestAlgorithmPrefix{0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x02};
inline constexpr std::uint8_t HmacWithSha1 = 7;
inline constexpr std::uint8_t HmacWithSha256 = 9;
inline constexpr std::uint8_t HmacWithSha384 = 10;
inline constexpr std::uint8_t HmacWithSha512 = 11;
// 1.2.840.113549.3.x: 2 RC2-CBC, 7 DES-EDE3-CBC.
inline constexpr std::array<std::uint8_t, 7> EncryptionAlgorithmPrefix{0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x03};
inline constexpr std::uint8_t Rc2Cbc = 2;
inline constexpr std::uint8_t TripleDesCbc = 7;
// 2.16.840.1.101.3.4.1.x: 2 AES-128-CBC, 22 AES-192-CBC, 42 AES-256-CBC.
inline constexpr std::array<std::uint8_t, 8> AesPrefix{0x60, 0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x01};
inline constexpr std::uint8_t Aes128Cbc = 2;
inline constexpr std::uint8_t Aes192Cbc = 22;
inline constexpr std::uint8_t Aes256Cbc = 42;
// Digests of the MAC.
inline constexpr std::array<std::uint8_t, 5> Sha1{0x2B, 0x0E, 0x03, 0x02, 0x1A};
inline constexpr std::array<std::uint8_t, 9> Sha256{0x60, 0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x02, 0x01};
inline constexpr std::array<std::uint8_t, 9> Sha384{0x60, 0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x02, 0x02};
inline constexpr std::array<std::uint8_t, 9> Sha512{0x60, 0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x02, 0x03};

[[nodiscard]] inline bool Is(Oid oid, Oid expected) noexcept {
    return std::ranges::equal(oid, expected);
}

// True when the OID is the prefix plus one final arc below 128; that arc is stored in arc.
[[nodiscard]] inline bool IsUnder(Oid oid, Oid prefix, std::uint8_t& arc) noexcept {
    if (oid.size() != prefix.size() + 1 || !std::ranges::equal(oid.first(prefix.size()), prefix) ||
        oid.back() >= 0x80) {
        return false;
    }
    arc = oid.back();
    return true;
}

} // namespace Korvane::Pallox::Core::Certificates::Pkcs12Oids
