#include "core/signing/RsaPrivateKey.h"

#include "core/signing/CryptographicErrors.h"

#include <cstring>

namespace Korvane::Pallox::Core::Signing {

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
        if (CertGetCertificateContextProperty(certificate, property, nullptr, &size) != FALSE) {
            return true;
        }
    }
    return false;
}

// A key imported from a PKCS#12 file without persisting it has no container to reopen: only the
// certificate's own cached key context holds it.
bool HasOnlyInMemoryKey(PCCERT_CONTEXT certificate) noexcept {
    DWORD size = 0;
    return CertGetCertificateContextProperty(certificate, CERT_KEY_PROV_INFO_PROP_ID, nullptr, &size) == FALSE;
}

} // namespace

std::optional<RsaPrivateKey> RsaPrivateKey::FromCertificate(const Certificates::Certificate& certificate) {
    const PCCERT_CONTEXT context = certificate.Get();
    if (context == nullptr || !HasRsaPublicKey(context) || !HasPrivateKeyProperty(context)) {
        return std::nullopt;
    }
    HCRYPTPROV_OR_NCRYPT_KEY_HANDLE handle = 0;
    DWORD keySpec = 0;
    BOOL callerFrees = FALSE;
    // Not silent, so that the provider may ask for a PIN. A key in a container is opened afresh, since a cached
    // key context can be stale in the next process; an in-memory key can only come from that cache.
    const DWORD flags =
        CRYPT_ACQUIRE_PREFER_NCRYPT_KEY_FLAG | (HasOnlyInMemoryKey(context) ? CRYPT_ACQUIRE_CACHE_FLAG : 0U);
    if (CryptAcquireCertificatePrivateKey(context, flags, nullptr, &handle, &keySpec, &callerFrees) == FALSE) {
        throw CryptographicErrorFromLastError();
    }
    const bool owned = callerFrees != FALSE;
    if (keySpec == CERT_NCRYPT_KEY_SPEC) {
        return RsaPrivateKey(CngRsaKey(handle, owned));
    }
    return RsaPrivateKey(
        CryptoApiRsaKey::Open(CryptProvider(handle, owned), keySpec, context->pCertInfo->SubjectPublicKeyInfo));
}

std::vector<std::uint8_t> RsaPrivateKey::SignHash(std::span<const std::uint8_t, 32> sha256Hash) const {
    return std::visit([&](const auto& key) { return key.SignHash(sha256Hash); }, key_);
}

bool RsaPrivateKey::VerifyHash(std::span<const std::uint8_t, 32> sha256Hash,
                               std::span<const std::uint8_t> signature) const {
    return std::visit([&](const auto& key) { return key.VerifyHash(sha256Hash, signature); }, key_);
}

} // namespace Korvane::Pallox::Core::Signing
