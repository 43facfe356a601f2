#pragma once

#include "core/certificates/Pkcs12Crypto.h"
#include "core/certificates/testing/TestCertificates.h"

#include <memory>

namespace Korvane::Pallox::Core::Certificates::Testing {

// The primitives of the build's platform for tests: CNG on Windows, the OpenSSL stand-in natively.
[[nodiscard]] inline const IPkcs12Crypto& TestPkcs12Crypto() {
    static const std::shared_ptr<const IPkcs12Platform> platform = PlatformUnderTest().PlatformPkcs12();
    return platform->Crypto();
}

} // namespace Korvane::Pallox::Core::Certificates::Testing
