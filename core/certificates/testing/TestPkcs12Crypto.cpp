/*
 * Picks the crypto implementation at compile time and hands out one instance, built on the first
 * call and valid until the process ends.
 */
#include "core/certificates/testing/TestPkcs12Crypto.h"

#ifdef _WIN32
#include "platform/windows/crypto/BCryptPkcs12Crypto.h"
#else
#include "core/certificates/testing/OpensslPkcs12Crypto.h"
#endif

namespace Korvane::Pallox::Core::Certificates::Testing {

const IPkcs12Crypto& TestPkcs12Crypto() {
#ifdef _WIN32
    static const Platform::Windows::BCryptPkcs12Crypto crypto;
#else
    static const OpensslPkcs12Crypto crypto;
#endif
    return crypto;
}

} // namespace Korvane::Pallox::Core::Certificates::Testing
