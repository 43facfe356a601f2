#pragma once

#include "core/base/Text.h"

#include <cstdint>
#include <span>

namespace Korvane::Pallox::Core::Signing {

// Standard base64 ("+" and "/") with "=" padding and no line breaks: the form of signatures and
// certificates in answers.
[[nodiscard]] Base::Text EncodeBase64(std::span<const std::uint8_t> bytes);

} // namespace Korvane::Pallox::Core::Signing
