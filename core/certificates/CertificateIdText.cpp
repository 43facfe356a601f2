/*
 * Turns raw bytes into the two text forms used for certificates, with no state and no failing
 * input: empty bytes give empty text.
 */
#include "core/certificates/CertificateIdText.h"

namespace Korvane::Pallox::Core::Certificates {

Base::Text Base64UrlUnpadded(std::span<const std::uint8_t> bytes) {
    static constexpr char16_t Alphabet[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    Base::Text text;
    // This is 4n/3 rounded up, the exact final length: 1 byte gives 2 characters, 2 give 3, 16
    // give 22.
    text.reserve((bytes.size() * 4 + 2) / 3);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned group = (unsigned{bytes[i]} << 16U) | (unsigned{bytes[i + 1]} << 8U) | bytes[i + 2];
        text += {Alphabet[(group >> 18U) & 63U], Alphabet[(group >> 12U) & 63U], Alphabet[(group >> 6U) & 63U],
                 Alphabet[group & 63U]};
    }
    const std::size_t left = bytes.size() - i;
    if (left > 0) {
        // The missing bytes count as zero bits. For the single byte 0xFB the group is 0xFB0000,
        // whose top sextets 62 and 48 give "-w".
        const unsigned group = (unsigned{bytes[i]} << 16U) | (left == 2 ? unsigned{bytes[i + 1]} << 8U : 0U);
        text += {Alphabet[(group >> 18U) & 63U], Alphabet[(group >> 12U) & 63U]};
        if (left == 2) {
            text += Alphabet[(group >> 6U) & 63U];
        }
    }
    return text;
}

Base::Text UpperHex(std::span<const std::uint8_t> bytes) {
    static constexpr char16_t Digits[] = u"0123456789ABCDEF";
    Base::Text text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        text += Digits[byte >> 4U];
        text += Digits[byte & 15U];
    }
    return text;
}

} // namespace Korvane::Pallox::Core::Certificates
