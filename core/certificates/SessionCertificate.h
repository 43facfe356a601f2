#pragma once

#include "core/certificates/Certificate.h"
#include "core/certificates/CertificateOrigin.h"
#include "core/protocol/Text.h"

namespace Korvane::Pallox::Core::Certificates {

// A certificate registered in a session under the id the web page knows it by.
struct SessionCertificate {
    Protocol::Text Id;
    Certificate Certificate;
    CertificateOrigin Origin = CertificateOrigin::Store;
};

} // namespace Korvane::Pallox::Core::Certificates
