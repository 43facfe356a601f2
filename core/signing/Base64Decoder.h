#pragma once

#include "core/base/Text.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace Korvane::Pallox::Core::Signing {

// Standard base64 ("+" and "/", "=" padding required). Space, tab, CR and LF are skipped wherever they
// appear. Decodes into the caller's buffer and gives the number of bytes written, or none when the text
// is not base64 or would not fit.
[[nodiscard]] std::optional<std::size_t> DecodeBase64(Base::TextView text, std::span<std::uint8_t> buffer) noexcept;

} // namespace Korvane::Pallox::Core::Signing
