/*
 * Builds one diagnostic line from a window's name, owner, extended style and foreground result.
 * Format converts the name to UTF-8, has Hex turn both numbers into text and joins them with fixed
 * Portuguese words.
 */
#include "platform/windows/WindowStateLine.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace Korvane::Pallox::Platform::Windows {
namespace {

// Upper-case hexadecimal, left-padded with zeros to at least minDigits.
std::string Hex(std::uint64_t value, std::size_t minDigits) {
    // Sixteen digits hold the largest 64-bit value, so to_chars cannot run out of room.
    std::array<char, 16> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value, 16).ptr;
    std::string text(digits.data(), end);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    // Padding never cuts: 0x80000 with eight digits gives 00080000.
    if (text.size() < minDigits) {
        text.insert(0, minDigits - text.size(), '0');
    }
    return text;
}

} // namespace

std::string WindowStateLine::Format(Core::Base::TextView name, std::uint64_t owner, std::uint32_t exStyle,
                                    bool granted) {
    return "korvane-pallox: janela " + Core::Base::Utf8FromUtf16(name) + ": dona=0x" + Hex(owner, 1) + " exstyle=0x" +
           Hex(exStyle, 8) + " primeiro-plano=" + (granted ? "concedido" : "recusado (a piscar)") + "\n";
}

} // namespace Korvane::Pallox::Platform::Windows
