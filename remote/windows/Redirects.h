#pragma once

#include "core/base/Text.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Korvane::Pallox::Remote {

// The server a request goes to.
struct HttpOrigin {
    bool Secure = true;
    // The ASCII form of the host.
    Core::Base::Text Host;
    std::uint16_t Port = 443;

    bool operator==(const HttpOrigin&) const = default;
};

// One request on its way: the first as the client made it, then each one a redirect asked for.
struct RequestHop {
    HttpOrigin Origin;
    std::string Method;
    // Origin form, escaped: the path and, when there is one, "?" and the query.
    std::string Target;
    // False once a redirect turned the request into a GET: its content and Content-Type stay behind.
    bool WithBody = true;
};

// How many redirects one request follows; the answer after the last is given back as it is.
inline constexpr int MaxRedirects = 50;

// The request that an answer with this status and Location header asks for next, or none when the answer
// is the request's own: a status other than 300, 301, 302, 303, 307 and 308, no Location, a Location that
// does not resolve to an http or https URI, or one that would leave https for http. A relative Location is
// resolved against the current request. A 303, and a 300, 301 or 302 to a POST, turn the request into a GET
// without content; the others keep method and content.
[[nodiscard]] std::optional<RequestHop> FollowRedirect(const RequestHop& current, int status,
                                                       const std::optional<Core::Base::Text>& location);

} // namespace Korvane::Pallox::Remote
