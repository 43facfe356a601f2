#pragma once

#include "core/base/Text.h"

#include <optional>

namespace Korvane::Pallox::Remote {

// The value of one name in an invitation link's query (without its "?"): pairs split at "&", each at its
// first "=", both sides percent-decoded as UTF-8 with "+" as a blank; names compared without regard to
// ASCII letter case; a name given several times gives its values joined by ",". None when it is absent.
[[nodiscard]] std::optional<Core::Base::Text> LinkQueryValue(Core::Base::TextView query, Core::Base::TextView name);

} // namespace Korvane::Pallox::Remote
