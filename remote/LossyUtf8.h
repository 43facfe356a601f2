#pragma once

#include "core/protocol/Text.h"

#include <string_view>

namespace Korvane::Pallox::Remote {

// Decodes UTF-8 the way a reader of outside text must: every ill-formed sequence (the longest prefix of
// a valid sequence, or else a single byte) becomes one U+FFFD, so any bytes give a text and nothing fails.
[[nodiscard]] Core::Protocol::Text DecodeUtf8Lossy(std::string_view bytes);

} // namespace Korvane::Pallox::Remote
