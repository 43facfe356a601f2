#include "core/base/LossyUtf8.h"

#include <cstddef>
#include <cstdint>

namespace Korvane::Pallox::Core::Base {

namespace {

constexpr char16_t Replacement = u'\uFFFD';

struct Lead {
    std::size_t Continuations;
    char32_t Bits;
    // The range the first continuation byte must fall in, which rules out overlong forms, surrogates and
    // values above U+10FFFF.
    std::uint8_t SecondLow;
    std::uint8_t SecondHigh;
};

// The lead bytes of multi-byte sequences; 0xC0, 0xC1 and 0xF5 to 0xFF start none.
bool ReadLead(std::uint8_t byte, Lead& lead) noexcept {
    if (byte >= 0xC2 && byte <= 0xDF) {
        lead = {1, byte & 0x1FU, 0x80, 0xBF};
    } else if (byte == 0xE0) {
        lead = {2, byte & 0x0FU, 0xA0, 0xBF};
    } else if (byte == 0xED) {
        lead = {2, byte & 0x0FU, 0x80, 0x9F};
    } else if (byte >= 0xE1 && byte <= 0xEF) {
        lead = {2, byte & 0x0FU, 0x80, 0xBF};
    } else if (byte == 0xF0) {
        lead = {3, byte & 0x07U, 0x90, 0xBF};
    } else if (byte >= 0xF1 && byte <= 0xF3) {
        lead = {3, byte & 0x07U, 0x80, 0xBF};
    } else if (byte == 0xF4) {
        lead = {3, byte & 0x07U, 0x80, 0x8F};
    } else {
        return false;
    }
    return true;
}

} // namespace

Utf8Step DecodeUtf8Step(std::span<const std::uint8_t> bytes) noexcept {
    const std::uint8_t byte = bytes[0];
    if (byte < 0x80) {
        return {byte, 1};
    }
    Lead lead{};
    if (!ReadLead(byte, lead)) {
        return {Replacement, 1};
    }
    char32_t codePoint = lead.Bits;
    std::size_t at = 1;
    for (std::size_t read = 0; read < lead.Continuations; ++read, ++at) {
        const std::uint8_t low = read == 0 ? lead.SecondLow : std::uint8_t{0x80};
        const std::uint8_t high = read == 0 ? lead.SecondHigh : std::uint8_t{0xBF};
        if (at >= bytes.size() || bytes[at] < low || bytes[at] > high) {
            // The bytes read so far are one ill-formed subpart; the byte that broke it starts afresh.
            return {Replacement, at};
        }
        codePoint = (codePoint << 6U) | (bytes[at] & 0x3FU);
    }
    return {codePoint, at};
}

Text DecodeUtf8Lossy(std::string_view bytes) {
    Text out;
    out.reserve(bytes.size());
    std::span<const std::uint8_t> rest(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    while (!rest.empty()) {
        const Utf8Step step = DecodeUtf8Step(rest);
        AppendUtf16(out, step.CodePoint);
        rest = rest.subspan(step.Length);
    }
    return out;
}

} // namespace Korvane::Pallox::Core::Base
