#pragma once

#include "core/base/Text.h"
#include "core/certificates/CertificateOrigin.h"
#include "core/certificates/ICertificate.h"

#include <memory>

namespace Korvane::Pallox::Core::Certificates {

// A certificate registered in a session under the id the web page knows it by.
struct SessionCertificate {
    Base::Text Id;
    std::unique_ptr<ICertificate> Certificate;
    CertificateOrigin Origin = CertificateOrigin::Store;
};

} // namespace Korvane::Pallox::Core::Certificates
