#include "core/signing/Base64Encoder.h"

#include <cstddef>

namespace Korvane::Pallox::Core::Signing {

namespace {
constexpr char16_t Alphabet[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

Base::Text EncodeBase64(std::span<const std::uint8_t> bytes) {
    Base::Text text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group =
            (std::uint32_t{bytes[i]} << 16U) | (std::uint32_t{bytes[i + 1]} << 8U) | bytes[i + 2];
        text.push_back(Alphabet[(group >> 18U) & 0x3FU]);
        text.push_back(Alphabet[(group >> 12U) & 0x3FU]);
        text.push_back(Alphabet[(group >> 6U) & 0x3FU]);
        text.push_back(Alphabet[group & 0x3FU]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        const std::uint32_t group =
            (std::uint32_t{bytes[i]} << 16U) | (rest == 2 ? std::uint32_t{bytes[i + 1]} << 8U : 0U);
        text.push_back(Alphabet[(group >> 18U) & 0x3FU]);
        text.push_back(Alphabet[(group >> 12U) & 0x3FU]);
        text.push_back(rest == 2 ? Alphabet[(group >> 6U) & 0x3FU] : u'=');
        text.push_back(u'=');
    }
    return text;
}

} // namespace Korvane::Pallox::Core::Signing
