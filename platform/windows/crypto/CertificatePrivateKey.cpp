#include "platform/windows/crypto/CertificatePrivateKey.h"

#include "platform/win32/Advapi32Methods.h"
#include "platform/win32/Crypt32Methods.h"
#include "platform/win32/PlatformErrors.h"
#include "platform/win32/UniqueHandles.h"
#include "platform/windows/crypto/CngRsaKey.h"
#include "platform/windows/crypto/CryptoApiRsaKey.h"

#include <cstring>

namespace Korvane::Pallox::Platform::Windows {

namespace {

bool HasRsaPublicKey(PCCERT_CONTEXT certificate) noexcept {
    const char* algorithm = certificate->pCertInfo->SubjectPublicKeyInfo.Algorithm.pszObjId;
    return algorithm != nullptr && std::strcmp(algorithm, szOID_RSA_RSA) == 0;
}

// A key is associated through its provider information, a cached key context or a CNG key handle.
bool HasPrivateKeyProperty(PCCERT_CONTEXT certificate) noexcept {
    for (const DWORD property :
         {CERT_KEY_PROV_INFO_PROP_ID, CERT_KEY_CONTEXT_PROP_ID, CERT_NCRYPT_KEY_HANDLE_PROP_ID}) {
        DWORD size = 0;
        if (Win32::Crypt32Methods::CertGetCertificateContextProperty(certificate, property, nullptr, &size) != FALSE) {
            return true;
        }
    }
    return false;
}

// A key imported from a PKCS#12 file without persisting it has no container to reopen: only the
// certificate's own cached key context holds it.
bool HasOnlyInMemoryKey(PCCERT_CONTEXT certificate) noexcept {
    DWORD size = 0;
    return Win32::Crypt32Methods::CertGetCertificateContextProperty(certificate, CERT_KEY_PROV_INFO_PROP_ID, nullptr,
                                                                    &size) == FALSE;
}

} // namespace

std::unique_ptr<Core::Certificates::IPrivateKey> OpenCertificatePrivateKey(PCCERT_CONTEXT context, HWND promptWindow) {
    if (context == nullptr || !HasRsaPublicKey(context) || !HasPrivateKeyProperty(context)) {
        return nullptr;
    }
    HCRYPTPROV_OR_NCRYPT_KEY_HANDLE handle = 0;
    DWORD keySpec = 0;
    BOOL callerFrees = FALSE;
    // Not silent, so that the provider may ask for a PIN. A key in a container is opened afresh, since a cached
    // key context can be stale in the next process; an in-memory key can only come from that cache. The
    // window reaches the provider before the key opens, so a prompt shown meanwhile is the window's: as the
    // window property of a CNG key, as the parent window of a CryptoAPI provider.
    DWORD flags = CRYPT_ACQUIRE_PREFER_NCRYPT_KEY_FLAG | (HasOnlyInMemoryKey(context) ? CRYPT_ACQUIRE_CACHE_FLAG : 0U);
    void* parameters = nullptr;
    if (promptWindow != nullptr) {
        flags |= CRYPT_ACQUIRE_WINDOW_HANDLE_FLAG;
        parameters = &promptWindow;
    }
    Win32::ThrowLastErrorIf(Win32::Crypt32Methods::CryptAcquireCertificatePrivateKey(
                                context, flags, parameters, &handle, &keySpec, &callerFrees) == FALSE,
                            "CryptAcquireCertificatePrivateKey");
    if (keySpec == CERT_NCRYPT_KEY_SPEC) {
        if (callerFrees != FALSE) {
            return std::make_unique<CngRsaKey>(Win32::UniqueNCryptHandle(handle));
        }
        // The context caches the key and frees it with itself.
        return std::make_unique<CngRsaKey>(
            handle, Win32::UniqueCertContext(Win32::Crypt32Methods::CertDuplicateCertificateContext(context)));
    }
    // A provider the context caches gets a reference of its own, so the key owns what it uses either way.
    if (callerFrees == FALSE) {
        Win32::ThrowLastErrorIf(Win32::Advapi32Methods::CryptContextAddRef(handle, nullptr, 0) == FALSE,
                                "CryptContextAddRef");
    }
    return CryptoApiRsaKey::Open(Win32::UniqueCryptProvider(handle), keySpec, context->pCertInfo->SubjectPublicKeyInfo);
}

} // namespace Korvane::Pallox::Platform::Windows
