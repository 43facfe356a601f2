#include "remote/JobId.h"

#include <array>
#include <cstdint>
#include <random>

namespace Korvane::Pallox::Remote {

Core::Base::Text NewJobId() {
    std::random_device source;
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const std::uint32_t word = source();
        for (std::size_t j = 0; j < 4; ++j) {
            bytes[i + j] = static_cast<std::uint8_t>(word >> (8U * j));
        }
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0FU) | 0x40U);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3FU) | 0x80U);
    constexpr std::u16string_view HexDigits = u"0123456789abcdef";
    Core::Base::Text id;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            id += u'-';
        }
        id += HexDigits[bytes[i] >> 4U];
        id += HexDigits[bytes[i] & 0xFU];
    }
    return id;
}

} // namespace Korvane::Pallox::Remote
