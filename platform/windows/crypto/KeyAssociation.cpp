/*
 * Looks for a recorded key by querying two context properties with a null buffer, where success
 * alone shows that the property exists.
 */
#include "platform/windows/crypto/KeyAssociation.h"

namespace Korvane::Pallox::Platform::Windows {

bool HasAssociatedPrivateKey(PCCERT_CONTEXT certificate) noexcept {
    DWORD size = 0;
    return CertGetCertificateContextProperty(certificate, CERT_KEY_PROV_INFO_PROP_ID, nullptr, &size) != FALSE ||
           CertGetCertificateContextProperty(certificate, CERT_KEY_CONTEXT_PROP_ID, nullptr, &size) != FALSE;
}

} // namespace Korvane::Pallox::Platform::Windows
