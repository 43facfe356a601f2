#include "remote/PercentEncoding.h"

#include "core/base/LossyUtf8.h"

#include <optional>

namespace Korvane::Pallox::Remote {

namespace {

// Gives none instead of throwing, because a "%" without digits is ordinary text to the decoder.
std::optional<unsigned> HexValue(char c) noexcept {
    if (c >= '0' && c <= '9') {
        return static_cast<unsigned>(c - '0');
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<unsigned>(c - 'A' + 10);
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<unsigned>(c - 'a' + 10);
    }
    return std::nullopt;
}

} // namespace

std::string PercentEncode(std::string_view utf8, const std::function<bool(unsigned char)>& kept) {
    constexpr std::string_view HexDigits = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(utf8.size());
    for (const char c : utf8) {
        // A negative char would index outside HexDigits; as unsigned, 0xE9 gives 14 and 9, written
        // "%E9".
        const auto byte = static_cast<unsigned char>(c);
        if (kept(byte)) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += HexDigits[byte >> 4U];
            encoded += HexDigits[byte & 0xFU];
        }
    }
    return encoded;
}

bool IsUnreservedByte(unsigned char byte) noexcept {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
           byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

Core::Base::Text PercentDecodeUtf8(Core::Base::TextView text, bool plusAsBlank) {
    // Escapes name UTF-8 bytes, so the text is taken as UTF-8 first and the bytes decoded as a whole.
    const std::string utf8 = Core::Base::Utf8FromUtf16(text);
    std::string bytes;
    bytes.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == '+' && plusAsBlank) {
            bytes += ' ';
            continue;
        }
        if (c == '%' && i + 2 < utf8.size()) {
            const auto high = HexValue(utf8[i + 1]);
            const auto low = HexValue(utf8[i + 2]);
            if (high && low) {
                bytes += static_cast<char>((*high << 4U) | *low);
                i += 2;
                continue;
            }
        }
        bytes += c;
    }
    return Core::Base::DecodeUtf8Lossy(bytes);
}

} // namespace Korvane::Pallox::Remote
