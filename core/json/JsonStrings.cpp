/*
 * Converts string text between UTF-16 and the stored bytes, where a lone surrogate takes three
 * bytes. Reading goes through DecodeJsonStringStep one character at a time; writing joins
 * surrogate pairs first, so that one text has one stored form and comparing bytes compares texts.
 */
#include "core/json/JsonStrings.h"

namespace Korvane::Pallox::Core::Json {

namespace {

constexpr std::size_t SurrogateLength = 3;

// The three bytes of a surrogate code unit: 0xED, then 0xA0 to 0xBF, then a continuation byte.
bool IsSurrogateSequence(std::span<const std::uint8_t> bytes) noexcept {
    return bytes.size() >= SurrogateLength && bytes[0] == 0xED && bytes[1] >= 0xA0 && bytes[1] <= 0xBF &&
           bytes[2] >= 0x80 && bytes[2] <= 0xBF;
}

char32_t SurrogateOf(std::span<const std::uint8_t> bytes) noexcept {
    // For ED A0 80 this is 0xD000 | 0x800 | 0, which is 0xD800; ED BF BF gives 0xDFFF.
    return 0xD000U | ((bytes[1] & 0x3FU) << 6U) | (bytes[2] & 0x3FU);
}

std::span<const std::uint8_t> BytesOf(std::string_view text) noexcept {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

} // namespace

std::string JsonStringOf(Base::TextView text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char16_t unit = text[index];
        if (IsHighSurrogate(unit) && index + 1 < text.size() && IsLowSurrogate(text[index + 1])) {
            Base::AppendUtf8(out, CodePointOfPair(unit, text[index + 1]));
            // The low half is already written: D83D DE00 went out as U+1F600.
            ++index;
        } else {
            Base::AppendUtf8(out, unit);
        }
    }
    return out;
}

Base::Text TextOfJsonString(std::string_view bytes) {
    Base::Text out;
    out.reserve(bytes.size());
    std::span<const std::uint8_t> rest = BytesOf(bytes);
    while (!rest.empty()) {
        const Base::Utf8Step step = DecodeJsonStringStep(rest);
        Base::AppendUtf16(out, step.CodePoint);
        rest = rest.subspan(step.Length);
    }
    return out;
}

void AppendCodeUnit(std::string& out, char16_t unit) {
    const std::string_view written = out;
    if (IsLowSurrogate(unit) && written.size() >= SurrogateLength) {
        const auto last = BytesOf(written.substr(written.size() - SurrogateLength));
        // 0xED cannot be a continuation byte, so a match here is a whole character and not the
        // tail of another.
        if (IsSurrogateSequence(last) && IsHighSurrogate(SurrogateOf(last))) {
            // Read before the resize, because last is a view into the bytes that are about to be
            // cut off.
            const char32_t high = SurrogateOf(last);
            out.resize(out.size() - SurrogateLength);
            Base::AppendUtf8(out, CodePointOfPair(high, unit));
            return;
        }
    }
    Base::AppendUtf8(out, unit);
}

Base::Utf8Step DecodeJsonStringStep(std::span<const std::uint8_t> bytes) noexcept {
    // Must come first, since plain UTF-8 decoding counts these three bytes as ill-formed.
    if (IsSurrogateSequence(bytes)) {
        return {SurrogateOf(bytes), SurrogateLength};
    }
    return Base::DecodeUtf8Step(bytes);
}

} // namespace Korvane::Pallox::Core::Json
