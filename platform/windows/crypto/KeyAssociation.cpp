/*
 * Asks for the size of each property with no buffer, which succeeds when the property is present,
 * so no key is acquired. The key context is looked up only when provider information is missing.
 */
#include "platform/windows/crypto/KeyAssociation.h"

#include "platform/win32/Crypt32Methods.h"

namespace Korvane::Pallox::Platform::Windows {

bool HasAssociatedPrivateKey(PCCERT_CONTEXT certificate) noexcept {
    DWORD size = 0;
    return Win32::Crypt32Methods::CertGetCertificateContextProperty(certificate, CERT_KEY_PROV_INFO_PROP_ID, nullptr,
                                                                    &size) != FALSE ||
           Win32::Crypt32Methods::CertGetCertificateContextProperty(certificate, CERT_KEY_CONTEXT_PROP_ID, nullptr,
                                                                    &size) != FALSE;
}

} // namespace Korvane::Pallox::Platform::Windows
