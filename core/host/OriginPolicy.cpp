/*
 * Builds a set of allowed origins and refuses a request whose origin is not in it.
 * CreateOriginPolicy starts from one build-time list, never both, and adds the extras after
 * checking their syntax. EnsureAllowed does a plain lookup, so nothing is parsed or normalised per
 * request.
 */
#include "core/host/OriginPolicy.h"

#include "BuildConfig.h"
#include "core/base/ArgumentErrors.h"
#include "core/base/PalloxException.h"
#include "core/host/HttpsOriginSyntax.h"

#include <iterator>

namespace Korvane::Pallox::Core::Host {

using Base::Text;

const std::vector<Text>& OriginPolicy::Production() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const std::vector<Text> origins{BuildConfig::ProductionOrigin};
    return origins;
}

const std::vector<Text>& OriginPolicy::Development() {
    static const std::vector<Text> origins(std::begin(BuildConfig::DevelopmentOrigins),
                                           std::end(BuildConfig::DevelopmentOrigins));
    return origins;
}

OriginPolicy OriginPolicy::CreateOriginPolicy(bool development, const std::optional<std::vector<Text>>& extraOrigins,
                                              bool allowExtra) {
    std::vector<Text> origins = development ? Development() : Production();
    if (allowExtra && extraOrigins) {
        for (const Text& origin : *extraOrigins) {
            // The first bad extra throws before a policy exists, so no partly filled one can be
            // used.
            if (!IsHttpsOrigin(origin)) {
                throw Base::ArgumentException("'" + Base::Utf8FromUtf16(origin) +
                                                  "' is not an https origin (scheme://host[:port], no trailing "
                                                  "slash).",
                                              "extraOrigins");
            }
            origins.push_back(origin);
        }
    }
    return OriginPolicy(origins);
}

void OriginPolicy::EnsureAllowed(const std::optional<Text>& origin) const {
    // A missing origin is refused exactly like an unknown one.
    if (!origin || !allowed_.contains(*origin)) {
        throw Base::PalloxException(Base::ErrorCodes::OriginRefused, "The requesting origin is not allowed.");
    }
}

bool OriginPolicy::IsHttpsOrigin(const std::optional<Text>& text) noexcept {
    return text && IsCanonicalHttpsOrigin(*text);
}

// The set drops duplicates, so repeated extras do no harm.
OriginPolicy::OriginPolicy(const std::vector<Text>& origins) : allowed_(origins.begin(), origins.end()) {}

} // namespace Korvane::Pallox::Core::Host
