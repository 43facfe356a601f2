#include "remote/CommandLineNumbers.h"

#include "core/base/FormatException.h"
#include "remote/OverflowException.h"

#include <limits>

namespace Korvane::Pallox::Remote {

namespace {

using Core::Base::FormatException;

bool IsDigit(char16_t c) noexcept {
    return c >= u'0' && c <= u'9';
}

bool IsNumberWhiteSpace(char16_t c) noexcept {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

} // namespace

std::optional<std::int64_t> ParseDocumentNumber(Core::Base::TextView text) noexcept {
    if (text.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    constexpr auto Max = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    for (const char16_t c : text) {
        if (!IsDigit(c)) {
            return std::nullopt;
        }
        const auto digit = static_cast<std::uint64_t>(c - u'0');
        if (value > (Max - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    return static_cast<std::int64_t>(value);
}

std::int32_t ParseInt32(Core::Base::TextView text) {
    while (!text.empty() && IsNumberWhiteSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsNumberWhiteSpace(text.back())) {
        text.remove_suffix(1);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        throw FormatException("The input string was not in a correct format.");
    }
    std::int64_t magnitude = 0;
    bool tooLarge = false;
    for (const char16_t c : text) {
        if (!IsDigit(c)) {
            throw FormatException("The input string was not in a correct format.");
        }
        if (!tooLarge) {
            magnitude = magnitude * 10 + (c - u'0');
            tooLarge = magnitude > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1;
        }
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (tooLarge || value > std::numeric_limits<std::int32_t>::max()) {
        throw OverflowException("Value was either too large or too small for an Int32.");
    }
    return static_cast<std::int32_t>(value);
}

} // namespace Korvane::Pallox::Remote
