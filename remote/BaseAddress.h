#pragma once

#include "core/base/Text.h"

#include <cstdint>
#include <string>

namespace Korvane::Pallox::Remote {

// Where the signing API lives: the parts of an absolute http or https URI that a request needs. User
// information has no place here: it is never sent.
struct BaseAddress {
    bool Secure = true;
    // The ASCII form of the host, as a connection takes it.
    Core::Base::Text Host;
    std::uint16_t Port = 443;
    // The base path, beginning with "/"; a request path that begins with "/" replaces it.
    Core::Base::Text Path = u"/";
};

// The request target (path only, in origin form) of a relative path resolved against the base
// address: a path beginning with "/" stands as it is, any other is appended to the base path's last
// folder; "." and ".." segments are removed, and every character that a request line cannot carry is
// percent-encoded as UTF-8 (an existing "%" escape is kept).
[[nodiscard]] std::string ResolveRequestPath(const BaseAddress& base, Core::Base::TextView path);

} // namespace Korvane::Pallox::Remote
