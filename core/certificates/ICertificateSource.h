#pragma once

#include "core/certificates/Certificate.h"

#include <vector>

namespace Korvane::Pallox::Core::Certificates {

// Where the candidate certificates come from; the caller owns what it gets.
class ICertificateSource {
public:
    virtual ~ICertificateSource() = default;
    [[nodiscard]] virtual std::vector<Certificate> GetCertificates() = 0;
};

} // namespace Korvane::Pallox::Core::Certificates
