#pragma once

#include "core/base/Text.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace Korvane::Pallox::Core::Base {

// One code point read from the front of UTF-8 bytes, and how many bytes it took.
struct Utf8Step {
    char32_t CodePoint;
    std::size_t Length;
};

// Decodes UTF-8 the way a reader of outside text must: every ill-formed sequence (the longest prefix of
// a valid sequence, or else a single byte) becomes one U+FFFD, so any bytes give a text and nothing fails.
[[nodiscard]] Text DecodeUtf8Lossy(std::string_view bytes);
// The same rule one step at a time, for text that must not be collected in a growing string; bytes is not
// empty.
[[nodiscard]] Utf8Step DecodeUtf8Step(std::span<const std::uint8_t> bytes) noexcept;

} // namespace Korvane::Pallox::Core::Base
