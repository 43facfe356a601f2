#include "remote/QueryEscaping.h"

#include <string_view>

namespace Korvane::Pallox::Remote {

namespace {

bool IsUnreserved(unsigned char byte) noexcept {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
           byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

} // namespace

std::string EscapeDataString(Core::Protocol::TextView text) {
    constexpr std::string_view HexDigits = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : Core::Protocol::Utf8FromUtf16(text)) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(byte)) {
            escaped += c;
        } else {
            escaped += '%';
            escaped += HexDigits[byte >> 4U];
            escaped += HexDigits[byte & 0xFU];
        }
    }
    return escaped;
}

std::string QueryString(const QueryPairs& pairs) {
    std::string query;
    for (const auto& [name, value] : pairs) {
        query += query.empty() ? '?' : '&';
        query += EscapeDataString(name);
        query += '=';
        query += EscapeDataString(value);
    }
    return query;
}

} // namespace Korvane::Pallox::Remote
