/*
 * Decodes base64 text into its bytes and a canonical spelling without whitespace, returning
 * nullopt for malformed text but accepting nonzero leftover bits.
 */
#include "tests/fuzz/support/Base64Model.h"

#include <algorithm>
#include <string_view>

namespace Korvane::Pallox::Tests::Fuzz {

namespace {

constexpr std::u16string_view Alphabet = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::u16string_view Skipped = u" \t\r\n";

} // namespace

std::optional<Base64Reading> ReadBase64(Core::Base::TextView text) {
    Core::Base::Text kept;
    std::copy_if(text.begin(), text.end(), std::back_inserter(kept),
                 [](char16_t unit) { return Skipped.find(unit) == std::u16string_view::npos; });
    // For empty or all-padding text, npos + 1 wraps to 0, so empty text reads as no bytes while
    // "====" fails the padding limit.
    const std::size_t data = kept.find_last_not_of(u'=') + 1;
    const std::size_t padding = kept.size() - data;
    if (kept.size() % 4 != 0 || padding > 2) {
        return std::nullopt;
    }
    Base64Reading reading{{}, kept};
    unsigned bits = 0;
    unsigned held = 0;
    for (std::size_t index = 0; index < data; ++index) {
        const std::size_t sextet = Alphabet.find(kept[index]);
        if (sextet == std::u16string_view::npos) {
            return std::nullopt;
        }
        held = (held << 6U) | static_cast<unsigned>(sextet);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            reading.Bytes.push_back(static_cast<std::uint8_t>(held >> bits));
            // Dropping the bits already written keeps held below 2^bits, so the shift cannot
            // overflow.
            held &= (1U << bits) - 1U;
        }
    }
    if (data > 0) {
        const std::size_t last = Alphabet.find(kept[data - 1]);
        // Clears the leftover bits in the last character: "QR==" leaves 4, so R (17) becomes Q
        // (16), giving "QQ==".
        reading.Canonical[data - 1] = Alphabet[last & ~((1U << bits) - 1U)];
    }
    return reading;
}

} // namespace Korvane::Pallox::Tests::Fuzz
