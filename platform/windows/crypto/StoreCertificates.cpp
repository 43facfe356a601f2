#include "platform/windows/crypto/StoreCertificates.h"

#include "platform/win32/Crypt32Methods.h"
#include "platform/windows/crypto/CryptoApiCertificate.h"

namespace Korvane::Pallox::Platform::Windows {

std::vector<std::unique_ptr<Core::Certificates::ICertificate>> CopyStoreCertificates(HCERTSTORE store) {
    std::vector<std::unique_ptr<Core::Certificates::ICertificate>> certificates;
    // The enumeration frees the previous context itself, so each one is duplicated into its own owner.
    for (PCCERT_CONTEXT context = Win32::Crypt32Methods::CertEnumCertificatesInStore(store, nullptr);
         context != nullptr; context = Win32::Crypt32Methods::CertEnumCertificatesInStore(store, context)) {
        certificates.push_back(CryptoApiCertificate::Duplicate(context));
    }
    return certificates;
}

} // namespace Korvane::Pallox::Platform::Windows
