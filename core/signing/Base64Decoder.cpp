#include "core/signing/Base64Decoder.h"

#include <array>

namespace Korvane::Pallox::Core::Signing {

namespace {

constexpr int NotInAlphabet = -1;

bool IsSkippedWhiteSpace(char16_t unit) noexcept {
    return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n';
}

int SextetOf(char16_t unit) noexcept {
    if (unit >= u'A' && unit <= u'Z') {
        return unit - u'A';
    }
    if (unit >= u'a' && unit <= u'z') {
        return unit - u'a' + 26;
    }
    if (unit >= u'0' && unit <= u'9') {
        return unit - u'0' + 52;
    }
    if (unit == u'+') {
        return 62;
    }
    if (unit == u'/') {
        return 63;
    }
    return NotInAlphabet;
}

} // namespace

std::optional<std::size_t> DecodeBase64(Base::TextView text, std::span<std::uint8_t> buffer) noexcept {
    std::array<unsigned, 4> quad{};
    std::size_t filled = 0;
    std::size_t padding = 0;
    std::size_t written = 0;
    for (const char16_t unit : text) {
        if (IsSkippedWhiteSpace(unit)) {
            continue;
        }
        if (unit == u'=') {
            // Padding may only stand in for the last one or two characters of the final group.
            if (filled < 2) {
                return std::nullopt;
            }
            ++padding;
            quad[filled++] = 0;
        } else {
            const int sextet = SextetOf(unit);
            // Once padding has begun (or the padded group is complete), nothing else may follow.
            if (sextet == NotInAlphabet || padding > 0) {
                return std::nullopt;
            }
            quad[filled++] = static_cast<unsigned>(sextet);
        }
        if (filled < quad.size()) {
            continue;
        }
        const std::size_t count = 3 - padding;
        if (buffer.size() - written < count) {
            return std::nullopt;
        }
        const unsigned group = (quad[0] << 18U) | (quad[1] << 12U) | (quad[2] << 6U) | quad[3];
        const std::array<std::uint8_t, 3> bytes = {static_cast<std::uint8_t>(group >> 16U),
                                                   static_cast<std::uint8_t>(group >> 8U),
                                                   static_cast<std::uint8_t>(group)};
        for (std::size_t i = 0; i < count; ++i) {
            buffer[written++] = bytes[i];
        }
        filled = 0;
    }
    if (filled != 0) {
        return std::nullopt;
    }
    return written;
}

} // namespace Korvane::Pallox::Core::Signing
