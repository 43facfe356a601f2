#pragma once

#include "core/base/Text.h"
#include "remote/HttpTransport.h"

#include <optional>
#include <vector>

namespace Korvane::Pallox::Remote {

// The extra trusted roots of the signing API's server: the certificates of caFile or, when caFile is
// none, of the file the environment variable SSL_CERT_FILE names; none when that path is none or empty. A
// file that cannot be read is a Core::Base::IOException, one that is not PEM a
// Core::Certificates::CryptographicException.
[[nodiscard]] std::optional<std::vector<CertificateBytes>>
LoadExtraRoots(const std::optional<Core::Base::Text>& caFile);

} // namespace Korvane::Pallox::Remote
