/*
 * Reads strings, numbers and literals from a cursor and leaves it just after the token. ScanString
 * hands escapes and bytes from 0x80 up to helpers, which refuse or replace bad input depending on
 * the decoding mode. Numbers go through one matcher that both ScanNumber and IsJsonNumber use, so
 * the reader and JsonElement::Number accept the same grammar. The code after a failed check relies
 * on Fail and FailExpecting not returning.
 */
#include "core/json/JsonTokens.h"

#include "core/base/LossyUtf8.h"
#include "core/base/Text.h"
#include "core/json/JsonStrings.h"

#include <cstdint>
#include <span>

namespace Korvane::Pallox::Core::Json {

namespace {

// Takes exactly four digits of either case, shifting the earlier ones up by four bits: 00e9 passes
// through 0, 0, 0xE and ends as 0xE9.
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
    // The 'u' is tried after the backslash has been taken, so an escape such as \n here is refused
    // as well.
    if (!cursor.Accept('\\') || !cursor.Accept('u')) {
        cursor.Fail("a high surrogate escape without a low surrogate after it");
    }
    const char32_t low = ScanHexUnit(cursor);
    if (!IsLowSurrogate(low)) {
        cursor.Fail("the high surrogate escape at byte offset " + std::to_string(start) +
                    " is followed by no low surrogate");
    }
    return CodePointOfPair(unit, low);
}

// From the backslash.
void ScanEscape(JsonCursor& cursor, std::string& out, StringDecoding decoding) {
    cursor.Advance();
    if (cursor.Peek('u')) {
        if (decoding == StringDecoding::Strict) {
            Base::AppendUtf8(out, ScanUnicodeEscape(cursor));
        } else {
            // One code unit per escape; a low surrogate joins the lone high one just before it.
            cursor.Advance();
            AppendCodeUnit(out, static_cast<char16_t>(ScanHexUnit(cursor)));
        }
        return;
    }
    // The two strings run in parallel: 'n' is at index 5 of the first, and index 5 of the second
    // is the line feed. A change to one needs the same change in the other.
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
    // The second byte carries the special limits. After E0 it starts at A0 and after F0 at 90,
    // which shuts out overlong forms; after ED it ends at 9F, below the surrogates; after F4 it
    // ends at 8F, so that U+10FFFF is the highest.
    std::uint8_t secondLow = 0x80;
    std::uint8_t secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        secondLow = lead == 0xE0 ? 0xA0 : 0x80;
        secondHigh = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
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

// Every ill-formed sequence as one U+FFFD.
void CopyUtf8Lossily(JsonCursor& cursor, std::string& out) {
    // This is the plain UTF-8 decoder and not DecodeJsonStringStep, so raw surrogate bytes such as
    // ED A0 80 are replaced; a lone surrogate is kept when it came as an escape.
    const Base::Utf8Step step = Base::DecodeUtf8Step(cursor.Rest());
    Base::AppendUtf8(out, step.CodePoint);
    cursor.Advance(step.Length);
}

// How far the bytes follow the number grammar, and whether they end where a number may end rather than
// where a digit must come.
struct NumberMatch {
    std::size_t Length;
    bool Complete;
};

// Matches the longest prefix it can and reports where it stopped. "1.5.0" gives length 3 and
// complete, "1." gives length 2 and incomplete, and empty input gives length 0 and incomplete.
NumberMatch MatchNumber(std::span<const std::uint8_t> bytes) noexcept {
    std::size_t at = 0;
    const auto accept = [&](char byte) {
        if (at < bytes.size() && bytes[at] == static_cast<std::uint8_t>(byte)) {
            ++at;
            return true;
        }
        return false;
    };
    const auto digits = [&] {
        const std::size_t start = at;
        while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9') {
            ++at;
        }
        return at > start;
    };
    accept('-');
    // A leading zero stands alone, so for "01" the match ends after the 0 and the 1 is left over.
    if (!accept('0') && !digits()) {
        return {at, false};
    }
    if (accept('.') && !digits()) {
        return {at, false};
    }
    if (accept('e') || accept('E')) {
        // At most one sign is taken, so in 1e+-5 the digits are missing at the minus.
        if (!accept('+')) {
            accept('-');
        }
        if (!digits()) {
            return {at, false};
        }
    }
    return {at, true};
}

} // namespace

std::string ScanString(JsonCursor& cursor, StringDecoding decoding) {
    // Skips the opening quote without looking at it, so the caller must stand on one.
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
            ScanEscape(cursor, out, decoding);
        } else if (byte < 0x20) {
            cursor.Fail("a control character that is not escaped");
        } else if (byte < 0x80) {
            out.push_back(static_cast<char>(byte));
            cursor.Advance();
        } else if (decoding == StringDecoding::Strict) {
            CopyUtf8Sequence(cursor, out);
        } else {
            CopyUtf8Lossily(cursor, out);
        }
    }
}

std::string ScanNumber(JsonCursor& cursor) {
    const std::size_t start = cursor.Position();
    const NumberMatch match = MatchNumber(cursor.Rest());
    // Moving before the check puts the cursor where the digit is missing when the failure is
    // raised.
    cursor.Advance(match.Length);
    if (!match.Complete) {
        cursor.FailExpecting("a digit");
    }
    return std::string(cursor.Since(start));
}

void ScanLiteral(JsonCursor& cursor, std::string_view word) {
    for (const char byte : word) {
        // Matched bytes are consumed, so on "trux" the cursor stops at the x. What follows the
        // word is not examined: "nullx" passes and leaves the x to the caller.
        if (!cursor.Accept(byte)) {
            cursor.FailExpecting("the literal " + std::string(word));
        }
    }
}

bool IsJsonNumber(std::string_view text) noexcept {
    const NumberMatch match = MatchNumber({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    // Both halves are needed: the length rejects "01", which is complete after one byte, and
    // completeness rejects "1." and the empty text, whose lengths do agree.
    return match.Complete && match.Length == text.size();
}

} // namespace Korvane::Pallox::Core::Json
