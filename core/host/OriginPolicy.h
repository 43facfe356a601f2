#pragma once

#include "core/base/Text.h"

#include <optional>
#include <unordered_set>
#include <vector>

namespace Korvane::Pallox::Core::Host {

// The exact set of https origins the host serves, compared character for character.
class OriginPolicy {
public:
    // The production web application's origin, fixed at build time.
    [[nodiscard]] static const std::vector<Base::Text>& Production();
    // The development server, then the two local development hosts, fixed at build time.
    [[nodiscard]] static const std::vector<Base::Text>& Development();

    // Development or Production, plus the extra origins when allowExtra is set. A bad extra origin is an
    // ArgumentException naming "extraOrigins"; without allowExtra the extras are not looked at.
    [[nodiscard]] static OriginPolicy
    CreateOriginPolicy(bool development, const std::optional<std::vector<Base::Text>>& extraOrigins, bool allowExtra);

    // Returns when the origin is in the set; otherwise ERR_ORIGIN_REFUSED.
    void EnsureAllowed(const std::optional<Base::Text>& origin) const;

    [[nodiscard]] static bool IsHttpsOrigin(const std::optional<Base::Text>& text) noexcept;

private:
    explicit OriginPolicy(const std::vector<Base::Text>& origins);

    std::unordered_set<Base::Text> allowed_;
};

} // namespace Korvane::Pallox::Core::Host
