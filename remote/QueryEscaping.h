#pragma once

#include "core/base/Text.h"

#include <string>
#include <utility>
#include <vector>

namespace Korvane::Pallox::Remote {

using QueryPairs = std::vector<std::pair<Core::Base::Text, Core::Base::Text>>;

// RFC 3986 percent-encoding of the UTF-8 bytes of every character but the unreserved ones (letters,
// digits, "-", ".", "_", "~"), with upper-case hexadecimal digits. A lone surrogate is encoded as U+FFFD.
[[nodiscard]] std::string EscapeDataString(Core::Base::TextView text);

// "?" and the pairs as escaped name "=" escaped value joined by "&", in order; empty for no pairs.
[[nodiscard]] std::string QueryString(const QueryPairs& pairs);

} // namespace Korvane::Pallox::Remote
