#include "app/MessageText.h"

namespace Korvane::Pallox::App {

namespace {

using Core::Base::InvalidUtf8Exception;
using Core::Base::Text;

// The length a lead byte announces; 0 for a byte that cannot start a sequence.
std::size_t SequenceLength(unsigned char lead) noexcept {
    if (lead < 0x80U) {
        return 1;
    }
    if (lead >= 0xC2U && lead <= 0xDFU) {
        return 2;
    }
    if (lead >= 0xE0U && lead <= 0xEFU) {
        return 3;
    }
    if (lead >= 0xF0U && lead <= 0xF4U) {
        return 4;
    }
    return 0;
}

} // namespace

Text TextFromMessage(std::string_view utf8) {
    try {
        return Core::Base::Utf16FromUtf8(utf8);
    } catch (const InvalidUtf8Exception&) {
        // Decoded piece by piece below.
    }
    Text text;
    std::size_t index = 0;
    while (index < utf8.size()) {
        const std::size_t length = SequenceLength(static_cast<unsigned char>(utf8[index]));
        if (length != 0 && index + length <= utf8.size()) {
            try {
                text += Core::Base::Utf16FromUtf8(utf8.substr(index, length));
                index += length;
                continue;
            } catch (const InvalidUtf8Exception&) {
                // Replaced like a stray byte.
            }
        }
        text += u'\uFFFD';
        ++index;
    }
    return text;
}

} // namespace Korvane::Pallox::App
