/*
 * Decodes the bytes of a password file into a secret. The byte-order mark selects the decoder and
 * is cut off first; both decoders then write into a UnitSink, which trims the line ends and builds
 * the result. The working buffer is a WipedBuffer, so the characters do not stay behind in it.
 */
#include "cli/PasswordFileText.h"

#include "core/base/LossyUtf8.h"
#include "core/base/Text.h"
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

    // There is no bounds check: the capacity given to the constructor must cover every unit put.
    void Put(char16_t unit) noexcept { units_.Data()[size_++] = unit; }
    void PutCodePoint(char32_t codePoint) noexcept {
        const Core::Base::Utf16Units units = Core::Base::EncodeUtf16(codePoint);
        for (std::size_t index = 0; index < units.Count; ++index) {
            Put(units.Units[index]);
        }
    }
    [[nodiscard]] Core::Base::SecretText TakeWithoutLineEnds() noexcept {
        while (size_ > 0 && (units_.Data()[size_ - 1] == u'\r' || units_.Data()[size_ - 1] == u'\n')) {
            // Only the count shrinks. "a \r\n" becomes "a ", because trimming stops at the first
            // unit that is not CR or LF.
            --size_;
        }
        return Core::Base::SecretText(units_.Span().first(size_));
    }

private:
    WipedBuffer<char16_t> units_;
    std::size_t size_ = 0;
};

Core::Base::SecretText FromUtf8(std::span<const std::uint8_t> bytes) {
    // One unit per byte is enough: a four-byte sequence gives two units, and shorter ones give
    // one.
    UnitSink sink(bytes.size());
    while (!bytes.empty()) {
        const Core::Base::Utf8Step step = Core::Base::DecodeUtf8Step(bytes);
        sink.PutCodePoint(step.CodePoint);
        bytes = bytes.subspan(step.Length);
    }
    return sink.TakeWithoutLineEnds();
}

Core::Base::SecretText FromUtf16(std::span<const std::uint8_t> bytes, bool bigEndian) {
    // The extra unit is room for the replacement of an odd last byte: 3 bytes give one unit plus
    // U+FFFD, and 3 / 2 + 1 is 2.
    UnitSink sink(bytes.size() / 2 + 1);
    for (std::size_t index = 0; index + 1 < bytes.size(); index += 2) {
        const unsigned first = bytes[index];
        const unsigned second = bytes[index + 1];
        // The bytes 41 00 give U+0041 in little-endian order and U+4100 in big-endian order.
        sink.Put(static_cast<char16_t>(bigEndian ? (first << 8U) | second : (second << 8U) | first));
    }
    if (bytes.size() % 2 != 0) {
        sink.Put(Replacement);
    }
    return sink.TakeWithoutLineEnds();
}

} // namespace

Core::Base::SecretText PasswordFromFileBytes(std::span<const std::uint8_t> bytes) {
    constexpr std::array<std::uint8_t, 2> littleEndianMark{0xFF, 0xFE};
    constexpr std::array<std::uint8_t, 2> bigEndianMark{0xFE, 0xFF};
    // Left in place, the mark would decode to U+FEFF and become the password's first character.
    if (StartsWith(bytes, Utf8Mark)) {
        return FromUtf8(bytes.subspan(Utf8Mark.size()));
    }
    if (StartsWith(bytes, littleEndianMark)) {
        return FromUtf16(bytes.subspan(2), false);
    }
    if (StartsWith(bytes, bigEndianMark)) {
        return FromUtf16(bytes.subspan(2), true);
    }
    return FromUtf8(bytes);
}

} // namespace Korvane::Pallox::Cli
