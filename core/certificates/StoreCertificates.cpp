#include "core/certificates/StoreCertificates.h"

namespace Korvane::Pallox::Core::Certificates {

std::vector<Certificate> CopyStoreCertificates(HCERTSTORE store) {
    std::vector<Certificate> certificates;
    // The enumeration frees the previous context itself, so each one is duplicated into its own owner.
    for (PCCERT_CONTEXT context = CertEnumCertificatesInStore(store, nullptr); context != nullptr;
         context = CertEnumCertificatesInStore(store, context)) {
        certificates.push_back(Certificate::Duplicate(context));
    }
    return certificates;
}

} // namespace Korvane::Pallox::Core::Certificates
