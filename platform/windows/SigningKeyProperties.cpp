/*
 * Turns a window handle and a text into the byte layouts of two CNG key properties and builds the
 * lines for when binding or the window fails; it keeps no state, and writing the lines is left to
 * the caller.
 */
#include "platform/windows/SigningKeyProperties.h"

#include <cstdio>

namespace Korvane::Pallox::Platform::Windows {

std::array<std::uint8_t, 8> SigningKeyProperties::WindowHandleBytes(std::uint64_t hwnd) {
    std::array<std::uint8_t, 8> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Shifting fixes the byte order whatever the machine's own: 0x0102 gives 2, 1 and six
        // zeros.
        bytes[i] = static_cast<std::uint8_t>(hwnd >> (8 * i));
    }
    return bytes;
}

std::vector<std::uint8_t> SigningKeyProperties::UseContextBytes(Core::Base::TextView useContext) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(2 * useContext.size() + 2);
    for (const char16_t unit : useContext) {
        // Low byte first, so U+2014 becomes 0x14, 0x20.
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

std::string SigningKeyProperties::NotCngLine() {
    return "korvane-pallox: chave sem CNG \u2014 o di\u00e1logo de PIN, se houver, n\u00e3o fica ligado \u00e0 "
           "janela.\n";
}

std::string SigningKeyProperties::RefusedLine(std::int32_t hResult) {
    // Room for eight digits and the NUL; the unsigned cast shows -1 as FFFFFFFF.
    char digits[9];
    std::snprintf(digits, sizeof(digits), "%08X", static_cast<unsigned>(static_cast<std::uint32_t>(hResult)));
    return std::string("korvane-pallox: o fornecedor da chave recusou a janela-dona (0x") + digits + ").\n";
}

std::string SigningKeyProperties::WindowUnavailableLine() {
    return "korvane-pallox: janela \u00abA assinar\u2026\u00bb indispon\u00edvel \u2014 a assinatura segue sem ela.\n";
}

} // namespace Korvane::Pallox::Platform::Windows
