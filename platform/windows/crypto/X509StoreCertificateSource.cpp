#include "platform/windows/crypto/X509StoreCertificateSource.h"

#include "platform/win32/Crypt32Methods.h"
#include "platform/win32/MultithreadedApartment.h"
#include "platform/windows/crypto/StoreCertificates.h"

namespace Korvane::Pallox::Platform::Windows {

std::vector<std::unique_ptr<Core::Certificates::ICertificate>> X509StoreCertificateSource::GetCertificates() {
    // A certificate handed out leads to its key, whose provider may make COM calls on the caller's thread.
    Win32::JoinMultithreadedApartment();
    const Win32::UniqueCertStore store(Win32::Crypt32Methods::CertOpenStore(
        CERT_STORE_PROV_SYSTEM_W, 0, 0,
        CERT_SYSTEM_STORE_CURRENT_USER | CERT_STORE_READONLY_FLAG | CERT_STORE_OPEN_EXISTING_FLAG, L"MY"));
    if (!store) {
        return {};
    }
    return CopyStoreCertificates(store.get());
}

} // namespace Korvane::Pallox::Platform::Windows
