#pragma once

#include "core/base/Text.h"
#include "remote/BaseAddress.h"

#include <cstdint>
#include <optional>

namespace Korvane::Pallox::Remote {

// An absolute http or https URI taken apart. The scheme and host are lower-case and the host is in its
// ASCII form.
struct HttpUri {
    Core::Base::Text Scheme;
    // A secret when present: it is kept apart so that nothing shows or sends it.
    std::optional<Core::Base::Text> UserInfo;
    Core::Base::Text Host;
    std::uint16_t Port = 443;
    // The path as written, possibly empty.
    Core::Base::Text Path;
    // After "?" and before "#"; none without a "?".
    std::optional<Core::Base::Text> Query;

    // Leading and trailing blanks and control characters are dropped. Anything but a scheme of http or
    // https (any case), "//", a non-empty host and a port up to 65535 is a UriFormatException.
    [[nodiscard]] static HttpUri Parse(Core::Base::TextView text);

    [[nodiscard]] bool HasDefaultPort() const noexcept { return Port == (Scheme == u"https" ? 443 : 80); }

    // Scheme, "://", host and a port other than the scheme's default: what the server line and the
    // confirmation show as the origin. The user information is left out.
    [[nodiscard]] Core::Base::Text AuthorityText() const;
    // The same with the user information before the host, as a base address text to be parsed again.
    [[nodiscard]] Core::Base::Text SchemeAndAuthority() const;

    [[nodiscard]] BaseAddress ToBaseAddress() const;
};

} // namespace Korvane::Pallox::Remote
