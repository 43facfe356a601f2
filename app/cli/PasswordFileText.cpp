/*
 * Decodes the raw bytes of a password file into secret text. A byte order mark selects UTF-8 or
 * either UTF-16 order and is dropped; the chosen decoder feeds a sink of fixed capacity, which
 * finally cuts the line ends. Malformed input never fails: it becomes U+FFFD in the result.
 */
#include "app/cli/PasswordFileText.h"

#include "core/certificates/WipedBuffer.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace Korvane::Pallox::Cli {

namespace {

using Core::Certificates::WipedBuffer;

constexpr char16_t Replacement = 0xFFFD;
constexpr std::array<std::uint8_t, 3> Utf8Mark{0xEF, 0xBB, 0xBF};

bool StartsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> prefix) {
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// Appends decoded units to a buffer sized for the worst case, so it never grows and leaves no copy behind.
class UnitSink {
public:
    explicit UnitSink(std::size_t capacity) : units_(capacity) {}

    // Unchecked: the caller's capacity must cover every unit put.
    void Put(char16_t unit) noexcept { units_.Data()[size_++] = unit; }
    void PutCodePoint(char32_t codePoint) noexcept {
        if (codePoint < 0x10000) {
            Put(static_cast<char16_t>(codePoint));
            return;
        }
        // Splits the code point into a surrogate pair: U+1F600 gives offset 0xF600, hence 0xD83D
        // and 0xDE00.
        const char32_t offset = codePoint - 0x10000;
        Put(static_cast<char16_t>(0xD800 + (offset >> 10U)));
        Put(static_cast<char16_t>(0xDC00 + (offset & 0x3FFU)));
    }
    // Cuts every trailing CR and LF, not just one pair, so a file holding only line ends yields an
    // empty password. Spaces and inner line breaks stay.
    [[nodiscard]] Core::Protocol::SecretText TakeWithoutLineEnds() noexcept {
        while (size_ > 0 && (units_.Data()[size_ - 1] == u'\r' || units_.Data()[size_ - 1] == u'\n')) {
            --size_;
        }
        return Core::Protocol::SecretText(units_.Span().first(size_));
    }

private:
    WipedBuffer<char16_t> units_;
    std::size_t size_ = 0;
};

bool IsContinuation(std::uint8_t byte) noexcept {
    return (byte & 0xC0U) == 0x80U;
}

// One UTF-8 sequence at the front of bytes: its code point and length, or U+FFFD over the bytes that
// cannot start or continue a well-formed sequence.
std::size_t DecodeUtf8Sequence(std::span<const std::uint8_t> bytes, char32_t& codePoint) noexcept {
    // Requires at least one byte; the loop in FromUtf8 guarantees it.
    const std::uint8_t lead = bytes[0];
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80U) {
        codePoint = lead;
        return 1;
    }
    if ((lead & 0xE0U) == 0xC0U) {
        length = 2;
        value = lead & 0x1FU;
        minimum = 0x80;
    } else if ((lead & 0xF0U) == 0xE0U) {
        length = 3;
        value = lead & 0x0FU;
        minimum = 0x800;
    } else if ((lead & 0xF8U) == 0xF0U) {
        length = 4;
        value = lead & 0x07U;
        minimum = 0x10000;
    } else {
        codePoint = Replacement;
        return 1;
    }
    std::size_t index = 1;
    for (; index < length; ++index) {
        if (index >= bytes.size() || !IsContinuation(bytes[index])) {
            codePoint = Replacement;
            // The offending byte is not counted, so it is decoded afresh: E2 82 41 gives one
            // U+FFFD and then "A". The index is at least 1 here, so the caller always advances.
            return index;
        }
        value = (value << 6U) | (bytes[index] & 0x3FU);
    }
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    // Refuses overlong forms, surrogates and values past U+10FFFF, replacing the whole sequence
    // once: C0 80 decodes to 0, below the minimum 0x80, and becomes a single U+FFFD.
    codePoint = value < minimum || value > 0x10FFFF || surrogate ? Replacement : value;
    return length;
}

Core::Protocol::SecretText FromUtf8(std::span<const std::uint8_t> bytes) {
    // One unit per byte is enough: only four-byte sequences produce two units.
    UnitSink sink(bytes.size());
    while (!bytes.empty()) {
        char32_t codePoint = 0;
        const std::size_t used = DecodeUtf8Sequence(bytes, codePoint);
        sink.PutCodePoint(codePoint);
        bytes = bytes.subspan(used);
    }
    return sink.TakeWithoutLineEnds();
}

Core::Protocol::SecretText FromUtf16(std::span<const std::uint8_t> bytes, bool bigEndian) {
    // The extra unit holds the replacement for an odd last byte.
    UnitSink sink(bytes.size() / 2 + 1);
    for (std::size_t index = 0; index + 1 < bytes.size(); index += 2) {
        const unsigned first = bytes[index];
        const unsigned second = bytes[index + 1];
        // Units are copied without checking surrogate pairing. The bytes 41 00 read little-endian
        // give 0x0041, "A".
        sink.Put(static_cast<char16_t>(bigEndian ? (first << 8U) | second : (second << 8U) | first));
    }
    if (bytes.size() % 2 != 0) {
        sink.Put(Replacement);
    }
    return sink.TakeWithoutLineEnds();
}

} // namespace

Core::Protocol::SecretText PasswordFromFileBytes(std::span<const std::uint8_t> bytes) {
    constexpr std::array<std::uint8_t, 2> littleEndianMark{0xFF, 0xFE};
    constexpr std::array<std::uint8_t, 2> bigEndianMark{0xFE, 0xFF};
    if (StartsWith(bytes, Utf8Mark)) {
        return FromUtf8(bytes.subspan(Utf8Mark.size()));
    }
    if (StartsWith(bytes, littleEndianMark)) {
        return FromUtf16(bytes.subspan(2), false);
    }
    if (StartsWith(bytes, bigEndianMark)) {
        return FromUtf16(bytes.subspan(2), true);
    }
    // Without a mark the bytes are taken as UTF-8.
    return FromUtf8(bytes);
}

} // namespace Korvane::Pallox::Cli
