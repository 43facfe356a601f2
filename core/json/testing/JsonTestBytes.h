#pragma once

#include "core/json/StrictJsonReader.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane::Pallox::Core::Json::Testing {

inline std::vector<std::uint8_t> Utf8Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// A JSON text through the strict reader, for tests that need an element.
inline JsonElement Parsed(std::string_view json) {
    return ParseStrictJson(Utf8Bytes(json));
}

inline std::string AsString(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Descriptions go back to the page inside an answer, so they must be plain printable text.
inline bool IsPrintableAscii(std::string_view text) {
    for (const char c : text) {
        if (c < 0x20 || c > 0x7E) {
            return false;
        }
    }
    return !text.empty();
}

} // namespace Korvane::Pallox::Core::Json::Testing
