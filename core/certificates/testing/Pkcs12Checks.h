#pragma once

#include "core/base/PalloxException.h"
#include "core/base/SecretText.h"
#include "tests/support/FixtureFiles.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Korvane::Pallox::Core::Certificates::Testing {

// What the PKCS#12 tests share: their words for bytes, passwords and fixtures, and what they look for in a
// file and in a refusal.

using Bytes = std::vector<std::uint8_t>;
using Base::SecretText;
using Tests::ReadFixture;

inline bool Contains(std::span<const std::uint8_t> haystack, std::span<const std::uint8_t> needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

// A text as the file's names hold it: UTF-16, big-endian.
inline std::vector<std::uint8_t> Utf16BigEndian(std::u16string_view text) {
    std::vector<std::uint8_t> bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8U));
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFFU));
    }
    return bytes;
}

// The names that the attributes fixture gives its key and certificate.
inline constexpr std::u16string_view FixtureFriendlyName = u"Korvane Friendly Name";
inline constexpr std::u16string_view FixtureProviderName = u"Korvane Test Provider";

// The PalloxException that run throws, or none when it returns.
template <class Run> std::optional<Base::PalloxException> RefusalOf(Run run) {
    try {
        run();
    } catch (const Base::PalloxException& refusal) {
        return refusal;
    }
    return std::nullopt;
}

} // namespace Korvane::Pallox::Core::Certificates::Testing
