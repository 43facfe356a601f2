#pragma once

#include "cli/IConsole.h"
#include "core/certificates/ICertificate.h"
#include "core/certificates/IPkcs12Platform.h"

#include <memory>
#include <vector>

namespace Korvane::Pallox::Cli {

// What loading the signer's certificate on the command line asks of the platform.
class ICliCertificatePlatform {
public:
    ICliCertificatePlatform() = default;
    ICliCertificatePlatform(const ICliCertificatePlatform&) = delete;
    ICliCertificatePlatform& operator=(const ICliCertificatePlatform&) = delete;
    ICliCertificatePlatform(ICliCertificatePlatform&&) = delete;
    ICliCertificatePlatform& operator=(ICliCertificatePlatform&&) = delete;
    virtual ~ICliCertificatePlatform() = default;

    [[nodiscard]] virtual const Core::Certificates::IPkcs12Platform& Pkcs12() const noexcept = 0;
    // Every certificate of the current user's personal store, in store order.
    [[nodiscard]] virtual std::vector<std::unique_ptr<Core::Certificates::ICertificate>> StoreCertificates() = 0;
    // The certificates of the leaf's chain after the leaf itself, issuer first, as far as the platform's chain
    // engine gets with revocation checking off; whether the chain is valid does not matter.
    [[nodiscard]] virtual std::vector<std::unique_ptr<Core::Certificates::ICertificate>>
    ChainAbove(const Core::Certificates::ICertificate& leaf) = 0;
    // The console on which a missing password is asked.
    [[nodiscard]] virtual IConsole& Console() = 0;
};

} // namespace Korvane::Pallox::Cli
