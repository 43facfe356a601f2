#pragma once

#include "core/base/Text.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>

namespace Korvane::Pallox::Tests::Fuzz {

// Code units the rules single out: white space, controls, bidirectional and zero-width characters,
// separators, the halves of a surrogate pair, and the units at and beside each edge of the unsafe set.
inline constexpr std::array<char16_t, 32> NotableUnits{0x0085, 0x00A0, 0x2003, 0x2028, 0x2029, 0x202E, 0x200B, 0xFEFF,
                                                       0x061C, 0x2066, 0xD83D, 0xDE00, 0x3000, 0x1680, 0x007F, 0x009F,
                                                       0x007E, 0x0080, 0x0020, 0x061B, 0x061D, 0x200D, 0x200E, 0x200F,
                                                       0x2010, 0x2027, 0x202A, 0x202F, 0x2065, 0x2069, 0x206A, 0x00A1};

// A text of up to maxLength UTF-16 code units: mostly printable ASCII, with controls, notable units and any
// other unit mixed in, lone surrogates included.
inline Core::Base::Text ConsumeText(FuzzedDataProvider& input, std::size_t maxLength) {
    const auto length = input.ConsumeIntegralInRange<std::size_t>(0, maxLength);
    Core::Base::Text text;
    for (std::size_t index = 0; index < length && input.remaining_bytes() > 0; ++index) {
        const auto choice = input.ConsumeIntegral<std::uint8_t>();
        if (choice < 0x60) {
            text.push_back(static_cast<char16_t>(0x20 + choice));
        } else if (choice < 0x70) {
            text.push_back(static_cast<char16_t>(choice - 0x60));
        } else if (choice < 0x70 + NotableUnits.size()) {
            text.push_back(NotableUnits[choice - 0x70]);
        } else {
            text.push_back(input.ConsumeIntegral<char16_t>());
        }
    }
    return text;
}

} // namespace Korvane::Pallox::Tests::Fuzz
