/*
 * Converts between UTF-8 and UTF-16 one code point at a time. Decoding works out a code point from
 * its lead and continuation bytes, checks it, then hands it to AppendUtf16; encoding joins
 * surrogate pairs and hands the result to AppendUtf8. Malformed UTF-8 throws, while a lone
 * surrogate is replaced, so only one direction can refuse its input.
 */
#include "core/base/Text.h"

#include <algorithm>
#include <cstdint>

namespace Korvane::Pallox::Core::Base {

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0U) == 0x80U;
}

} // namespace

Utf16Units EncodeUtf16(char32_t codePoint) noexcept {
    if (codePoint < 0x10000) {
        return {{static_cast<char16_t>(codePoint), 0}, 1};
    }
    // Twenty bits remain after the subtraction, ten for each surrogate. U+1F600 gives offset
    // 0xF600, high part 0x3D and low part 0x200, hence D83D DE00.
    const char32_t offset = codePoint - 0x10000;
    return {{static_cast<char16_t>(0xD800 + (offset >> 10U)), static_cast<char16_t>(0xDC00 + (offset & 0x3FFU))}, 2};
}

void AppendUtf16(Text& out, char32_t codePoint) {
    const Utf16Units units = EncodeUtf16(codePoint);
    out.append(units.Units.data(), units.Count);
}

// The lead byte's top bits tell the length and each later byte carries six bits: U+00E9 becomes C3
// A9. The range is not checked here, so callers must pass a valid code point.
void AppendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0U | (codePoint >> 6U)));
        out.push_back(static_cast<char>(0x80U | (codePoint & 0x3FU)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0U | (codePoint >> 12U)));
        out.push_back(static_cast<char>(0x80U | ((codePoint >> 6U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | (codePoint & 0x3FU)));
    } else {
        out.push_back(static_cast<char>(0xF0U | (codePoint >> 18U)));
        out.push_back(static_cast<char>(0x80U | ((codePoint >> 12U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | ((codePoint >> 6U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | (codePoint & 0x3FU)));
    }
}

bool EqualsIgnoringAsciiCase(TextView left, TextView right) noexcept {
    const auto fold = [](char16_t unit) {
        return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
    };
    // Sizes are compared first because this form of std::equal would read past the end of a
    // shorter right side.
    return left.size() == right.size() && std::equal(left.begin(), left.end(), right.begin(),
                                                     [&](char16_t a, char16_t b) { return fold(a) == fold(b); });
}

Text Utf16FromUtf8(std::string_view utf8) {
    Text out;
    // Enough for any input: one to three bytes give one unit, and four bytes give two.
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = 0;
        char32_t codePoint = 0;
        char32_t minimum = 0;
        if (lead < 0x80U) {
            length = 1;
            codePoint = lead;
        } else if ((lead & 0xE0U) == 0xC0U) {
            length = 2;
            codePoint = lead & 0x1FU;
            minimum = 0x80;
        } else if ((lead & 0xF0U) == 0xE0U) {
            length = 3;
            codePoint = lead & 0x0FU;
            minimum = 0x800;
        } else if ((lead & 0xF8U) == 0xF0U) {
            length = 4;
            codePoint = lead & 0x07U;
            minimum = 0x10000;
        } else {
            throw InvalidUtf8Exception("invalid UTF-8 lead byte");
        }
        // Must come before the loop below, which reads length - 1 bytes after the lead without a
        // bounds check.
        if (utf8.size() - i < length) {
            throw InvalidUtf8Exception("truncated UTF-8 sequence");
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if (!IsContinuation(next)) {
                throw InvalidUtf8Exception("invalid UTF-8 continuation byte");
            }
            codePoint = (codePoint << 6U) | (next & 0x3FU);
        }
        // The minimum catches overlong forms: C0 AF decodes to 0x2F, which is below the 0x80 a
        // two-byte form must reach.
        if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            throw InvalidUtf8Exception("invalid UTF-8 code point");
        }
        AppendUtf16(out, codePoint);
        i += length;
    }
    return out;
}

std::string Utf8FromUtf16(TextView utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        // A high surrogate counts as a pair only if a low one follows. At the end of the text, i +
        // 1 < size fails before the next unit is read.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            const char32_t high = unit - 0xD800U;
            const char32_t low = utf16[i + 1] - 0xDC00U;
            AppendUtf8(out, 0x10000 + ((high << 10U) | low));
            // Skips the low surrogate, which would otherwise be written again as a lone one.
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(out, ReplacementCharacter);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

} // namespace Korvane::Pallox::Core::Base
