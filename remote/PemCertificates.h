#pragma once

#include "remote/HttpTransport.h"

#include <string_view>
#include <vector>

namespace Korvane::Pallox::Remote {

// The DER bytes of every "CERTIFICATE" block of a PEM text, in file order; blocks with other labels and
// the text between blocks are skipped. A certificate block without its end line or whose content is not
// base64 raises Core::Certificates::CryptographicException. The DER itself is checked by whoever decodes it.
[[nodiscard]] std::vector<CertificateBytes> ReadPemCertificates(std::string_view pem);

} // namespace Korvane::Pallox::Remote
