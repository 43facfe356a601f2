/*
 * Scans single JSON tokens from a cursor over bytes: strings, numbers and fixed words. ScanString
 * decodes as it goes, sending backslashes to ScanEscape and bytes from 0x80 up to
 * CopyUtf8Sequence, so its result is well-formed UTF-8. ScanNumber only checks the grammar and
 * returns the text. The scanners share the cursor and leave it just past what they took, and
 * misfits are reported through the cursor's Fail methods, which the code relies on not to return.
 */
#include "core/protocol/JsonTokens.h"

#include "core/base/Text.h"

#include <cstdint>

namespace Korvane::Pallox::Core::Protocol {

namespace {

bool IsHighSurrogate(char32_t unit) noexcept {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char32_t unit) noexcept {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

char32_t ScanHexUnit(JsonCursor& cursor) {
    char32_t unit = 0;
    for (int digit = 0; digit < 4; ++digit) {
        if (cursor.AtEnd()) {
            cursor.FailExpecting("a hexadecimal digit");
        }
        const std::uint8_t byte = cursor.Current();
        char32_t value = 0;
        if (byte >= '0' && byte <= '9') {
            value = byte - '0';
        } else if (byte >= 'a' && byte <= 'f') {
            value = byte - 'a' + 10U;
        } else if (byte >= 'A' && byte <= 'F') {
            value = byte - 'A' + 10U;
        } else {
            cursor.FailExpecting("a hexadecimal digit");
        }
        // Each digit pushes the earlier ones up by four bits: 0, 0, E, 9 ends as 0xE9.
        unit = (unit << 4U) | value;
        cursor.Advance();
    }
    return unit;
}

// From the "u" of "\u": one code point, two escapes for a character outside the Basic Multilingual Plane.
char32_t ScanUnicodeEscape(JsonCursor& cursor) {
    cursor.Advance();
    const std::size_t start = cursor.Position();
    const char32_t unit = ScanHexUnit(cursor);
    if (IsLowSurrogate(unit)) {
        cursor.Fail("a low surrogate escape without a high surrogate before it");
    }
    if (!IsHighSurrogate(unit)) {
        return unit;
    }
    // A high surrogate is only half a character, so a second escape must follow at once; the half
    // is not written out alone.
    if (!cursor.Accept('\\') || !cursor.Accept('u')) {
        cursor.Fail("a high surrogate escape without a low surrogate after it");
    }
    const char32_t low = ScanHexUnit(cursor);
    if (!IsLowSurrogate(low)) {
        cursor.Fail("the high surrogate escape at byte offset " + std::to_string(start) +
                    " is followed by no low surrogate");
    }
    return 0x10000 + ((unit - 0xD800) << 10U) + (low - 0xDC00);
}

// From the backslash.
void ScanEscape(JsonCursor& cursor, std::string& out) {
    cursor.Advance();
    if (cursor.Peek('u')) {
        Base::AppendUtf8(out, ScanUnicodeEscape(cursor));
        return;
    }
    // The two strings run in parallel: n is at index 5 in Escaped, and Meant holds the line feed
    // at index 5. Keep their order the same when changing either.
    constexpr std::string_view Escaped = "\"\\/bfnrt";
    constexpr std::string_view Meant = "\"\\/\b\f\n\r\t";
    const std::size_t index =
        cursor.AtEnd() ? std::string_view::npos : Escaped.find(static_cast<char>(cursor.Current()));
    if (index == std::string_view::npos) {
        cursor.FailExpecting("one of \" \\ / b f n r t u after a backslash");
    }
    out.push_back(Meant[index]);
    cursor.Advance();
}

// One well-formed UTF-8 sequence of two to four bytes: no overlong form, no surrogate, nothing above U+10FFFF.
void CopyUtf8Sequence(JsonCursor& cursor, std::string& out) {
    const std::uint8_t lead = cursor.Current();
    std::size_t length = 0;
    std::uint8_t secondLow = 0x80;
    std::uint8_t secondHigh = 0xBF;
    // 0xC0 and 0xC1 could only start overlong forms, 0xF5 and up would exceed U+10FFFF, and 0x80
    // to 0xBF cannot lead; they all fall to the last branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // Only the second byte has a narrower range: below 0xA0 after 0xE0 would be overlong,
        // above 0x9F after 0xED would be a surrogate.
        secondLow = lead == 0xE0 ? 0xA0 : 0x80;
        secondHigh = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // Below 0x90 after 0xF0 would be overlong; above 0x8F after 0xF4 would pass U+10FFFF.
        secondLow = lead == 0xF0 ? 0x90 : 0x80;
        secondHigh = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        cursor.Fail("ill-formed UTF-8");
    }
    out.push_back(static_cast<char>(lead));
    cursor.Advance();
    for (std::size_t index = 1; index < length; ++index) {
        const std::uint8_t low = index == 1 ? secondLow : 0x80;
        const std::uint8_t high = index == 1 ? secondHigh : 0xBF;
        if (cursor.AtEnd() || cursor.Current() < low || cursor.Current() > high) {
            cursor.Fail("ill-formed UTF-8");
        }
        out.push_back(static_cast<char>(cursor.Current()));
        cursor.Advance();
    }
}

void SkipDigits(JsonCursor& cursor) noexcept {
    while (cursor.PeekDigit()) {
        cursor.Advance();
    }
}

void ScanDigits(JsonCursor& cursor) {
    if (!cursor.PeekDigit()) {
        cursor.FailExpecting("a digit");
    }
    SkipDigits(cursor);
}

} // namespace

// The cursor must stand on the opening quote, which is skipped unchecked. The result has no
// quotes.
std::string ScanString(JsonCursor& cursor) {
    cursor.Advance();
    std::string out;
    for (;;) {
        if (cursor.AtEnd()) {
            cursor.FailExpecting("'\"' to close the string");
        }
        const std::uint8_t byte = cursor.Current();
        if (byte == '"') {
            cursor.Advance();
            return out;
        }
        if (byte == '\\') {
            ScanEscape(cursor, out);
        } else if (byte < 0x20) {
            cursor.Fail("a control character that is not escaped");
        } else if (byte < 0x80) {
            out.push_back(static_cast<char>(byte));
            cursor.Advance();
        } else {
            CopyUtf8Sequence(cursor, out);
        }
    }
}

// Returns the number's own characters unconverted, so no digits are lost and nothing can overflow;
// -0.5E+3 comes back as written.
std::string ScanNumber(JsonCursor& cursor) {
    const std::size_t start = cursor.Position();
    cursor.Accept('-');
    // After a leading 0 no more integer digits are taken: 012 yields 0 and leaves 12 for the
    // caller.
    if (!cursor.Accept('0')) {
        ScanDigits(cursor);
    }
    if (cursor.Accept('.')) {
        ScanDigits(cursor);
    }
    if (cursor.Accept('e') || cursor.Accept('E')) {
        if (!cursor.Accept('+')) {
            cursor.Accept('-');
        }
        ScanDigits(cursor);
    }
    return std::string(cursor.Since(start));
}

// Matches byte by byte and does not look at what follows the word; that is left to the caller.
void ScanLiteral(JsonCursor& cursor, std::string_view word) {
    for (const char byte : word) {
        if (!cursor.Accept(byte)) {
            cursor.FailExpecting("the literal " + std::string(word));
        }
    }
}

} // namespace Korvane::Pallox::Core::Protocol
