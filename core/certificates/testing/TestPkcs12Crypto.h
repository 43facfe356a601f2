#pragma once

#include "core/certificates/Pkcs12Crypto.h"

namespace Korvane::Pallox::Core::Certificates::Testing {

// The primitives of the build's platform for tests: CNG on Windows, the OpenSSL double natively.
[[nodiscard]] const IPkcs12Crypto& TestPkcs12Crypto();

} // namespace Korvane::Pallox::Core::Certificates::Testing
