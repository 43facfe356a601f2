#pragma once

#include "core/base/Text.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Korvane::Pallox::Tests::Fuzz {

// Standard base64 read plainly from its rules, to hold the decoder against: space, tab, carriage return and
// line feed are skipped; what remains is groups of four characters of the alphabet with "+" and "/", the
// last of which may end in "=" or "==".
struct Base64Reading {
    std::vector<std::uint8_t> Bytes;
    // The text without white space and with the bits the last character carries beyond the bytes cleared:
    // what encoding the bytes gives back.
    Core::Base::Text Canonical;
};

// None when the text is not standard base64.
[[nodiscard]] std::optional<Base64Reading> ReadBase64(Core::Base::TextView text);

} // namespace Korvane::Pallox::Tests::Fuzz
