#pragma once

#include "cli/ICliCertificatePlatform.h"
#include "platform/windows/crypto/WindowsPkcs12Platform.h"

namespace Korvane::Pallox::Cli {

// The console's certificate loading on Windows: the PKCS#12 services over CNG and CryptoAPI, the current
// user's personal store, CryptoAPI's chain engine of the current user, and the process's console.
class WindowsCliCertificatePlatform final : public ICliCertificatePlatform {
public:
    WindowsCliCertificatePlatform() = default;

    [[nodiscard]] const Core::Certificates::IPkcs12Platform& Pkcs12() const noexcept override { return pkcs12_; }
    [[nodiscard]] std::vector<std::unique_ptr<Core::Certificates::ICertificate>> StoreCertificates() override;
    [[nodiscard]] std::vector<std::unique_ptr<Core::Certificates::ICertificate>>
    ChainAbove(const Core::Certificates::ICertificate& leaf) override;
    [[nodiscard]] IConsole& Console() override;

private:
    Platform::Windows::WindowsPkcs12Platform pkcs12_;
};

} // namespace Korvane::Pallox::Cli
