#include "core/certificates/X509StoreCertificateSource.h"

#include <memory>

namespace Korvane::Pallox::Core::Certificates {
namespace {

struct StoreCloser {
    void operator()(void* store) const noexcept { CertCloseStore(store, 0); }
};

} // namespace

std::vector<Certificate> X509StoreCertificateSource::GetCertificates() {
    const std::unique_ptr<void, StoreCloser> store(CertOpenStore(
        CERT_STORE_PROV_SYSTEM_W, 0, 0,
        CERT_SYSTEM_STORE_CURRENT_USER | CERT_STORE_READONLY_FLAG | CERT_STORE_OPEN_EXISTING_FLAG, L"MY"));
    if (store == nullptr) {
        return {};
    }
    std::vector<Certificate> certificates;
    // The enumeration frees the previous context itself, so each one is duplicated into its own owner.
    for (PCCERT_CONTEXT context = CertEnumCertificatesInStore(store.get(), nullptr); context != nullptr;
         context = CertEnumCertificatesInStore(store.get(), context)) {
        certificates.push_back(Certificate::Duplicate(context));
    }
    return certificates;
}

} // namespace Korvane::Pallox::Core::Certificates
