#pragma once

#include "core/certificates/ICertificate.h"

#include <memory>
#include <vector>

namespace Korvane::Pallox::Core::Certificates {

// Where the candidate certificates come from; the caller owns what it gets.
class ICertificateSource {
public:
    ICertificateSource() = default;
    ICertificateSource(const ICertificateSource&) = delete;
    ICertificateSource& operator=(const ICertificateSource&) = delete;
    ICertificateSource(ICertificateSource&&) = delete;
    ICertificateSource& operator=(ICertificateSource&&) = delete;
    virtual ~ICertificateSource() = default;

    [[nodiscard]] virtual std::vector<std::unique_ptr<ICertificate>> GetCertificates() = 0;
};

} // namespace Korvane::Pallox::Core::Certificates
