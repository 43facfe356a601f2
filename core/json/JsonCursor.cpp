#include "core/json/JsonCursor.h"

#include "core/json/JsonFormatException.h"

namespace Korvane::Pallox::Core::Json {

bool JsonCursor::Peek(char byte) const noexcept {
    return !AtEnd() && Current() == static_cast<std::uint8_t>(byte);
}

bool JsonCursor::PeekDigit() const noexcept {
    return !AtEnd() && Current() >= '0' && Current() <= '9';
}

std::string_view JsonCursor::Since(std::size_t start) const noexcept {
    const auto taken = bytes_.subspan(start, position_ - start);
    return {reinterpret_cast<const char*>(taken.data()), taken.size()};
}

bool JsonCursor::Accept(char byte) noexcept {
    if (!Peek(byte)) {
        return false;
    }
    Advance();
    return true;
}

void JsonCursor::Expect(char byte, std::string_view expected) {
    if (!Accept(byte)) {
        FailExpecting(expected);
    }
}

void JsonCursor::SkipWhiteSpace() noexcept {
    while (Peek(' ') || Peek('\t') || Peek('\n') || Peek('\r')) {
        Advance();
    }
}

void JsonCursor::FailExpecting(std::string_view expected) const {
    throw JsonFormatException("expected " + std::string(expected) + " at byte offset " + std::to_string(position_) +
                              ", found " + DescribeCurrent() + ".");
}

void JsonCursor::Fail(std::string_view fault) const {
    throw JsonFormatException(std::string(fault) + " at byte offset " + std::to_string(position_) + ".");
}

std::string JsonCursor::DescribeCurrent() const {
    if (AtEnd()) {
        return "the end of input";
    }
    const std::uint8_t byte = Current();
    if (byte >= 0x20 && byte <= 0x7E) {
        return std::string("'") + static_cast<char>(byte) + "'";
    }
    constexpr std::string_view HexDigits = "0123456789ABCDEF";
    return std::string("byte 0x") + HexDigits[byte >> 4U] + HexDigits[byte & 0xFU];
}

} // namespace Korvane::Pallox::Core::Json
