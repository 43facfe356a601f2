#pragma once

#include "cli/ICliCertificatePlatform.h"
#include "cli/testing/ScriptedConsole.h"
#include "core/base/Text.h"
#include "core/certificates/ICertificate.h"
#include "core/certificates/IPkcs12Platform.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvane::Pallox::Cli::Testing {

// The names of the certificates released so far, in the order they went.
using ReleaseLog = std::shared_ptr<std::vector<std::string>>;

// A certificate that behaves as the one it wraps and writes its name to the log when it is released.
[[nodiscard]] std::unique_ptr<Core::Certificates::ICertificate>
Tracked(std::unique_ptr<Core::Certificates::ICertificate> certificate, std::string name, ReleaseLog log);

// The platform of the console's certificate loading with a store and a chain engine made of the
// certificates a test puts in, the given PKCS#12 services, and a scripted console.
class FakeCliCertificatePlatform final : public ICliCertificatePlatform {
public:
    using CertificateList = std::vector<std::unique_ptr<Core::Certificates::ICertificate>>;

    explicit FakeCliCertificatePlatform(std::shared_ptr<const Core::Certificates::IPkcs12Platform> pkcs12)
        : pkcs12_(std::move(pkcs12)) {}

    // What the next store read lists, in store order; handed over by that read.
    CertificateList Store;
    // What the next chain request finds above its leaf, issuer first; handed over by that request.
    CertificateList ChainFound;
    // The thumbprints of the leaves a chain was asked for, as upper-case hexadecimal.
    std::vector<Core::Base::Text> ChainRequests;
    ScriptedConsole ScriptedInput;

    [[nodiscard]] const Core::Certificates::IPkcs12Platform& Pkcs12() const noexcept override { return *pkcs12_; }
    [[nodiscard]] CertificateList StoreCertificates() override;
    [[nodiscard]] CertificateList ChainAbove(const Core::Certificates::ICertificate& leaf) override;
    [[nodiscard]] IConsole& Console() override { return ScriptedInput; }

private:
    std::shared_ptr<const Core::Certificates::IPkcs12Platform> pkcs12_;
};

} // namespace Korvane::Pallox::Cli::Testing
