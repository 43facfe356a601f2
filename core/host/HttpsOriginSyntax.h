#pragma once

#include "core/base/Text.h"

namespace Korvane::Pallox::Core::Host {

// True when the text is "https://" + host [+ ":" + port] exactly as a URI parser would print it back as its
// scheme and authority, so that comparing origins as plain text is sound.
[[nodiscard]] bool IsCanonicalHttpsOrigin(Base::TextView text) noexcept;

} // namespace Korvane::Pallox::Core::Host
