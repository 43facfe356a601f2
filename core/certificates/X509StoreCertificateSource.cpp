#include "core/certificates/X509StoreCertificateSource.h"

#include "core/certificates/StoreCertificates.h"

namespace Korvane::Pallox::Core::Certificates {

std::vector<Certificate> X509StoreCertificateSource::GetCertificates() {
    const StoreHandle store(CertOpenStore(
        CERT_STORE_PROV_SYSTEM_W, 0, 0,
        CERT_SYSTEM_STORE_CURRENT_USER | CERT_STORE_READONLY_FLAG | CERT_STORE_OPEN_EXISTING_FLAG, L"MY"));
    if (store == nullptr) {
        return {};
    }
    return CopyStoreCertificates(store.get());
}

} // namespace Korvane::Pallox::Core::Certificates
