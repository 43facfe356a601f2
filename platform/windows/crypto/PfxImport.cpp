#include "platform/windows/crypto/PfxImport.h"

#include "core/certificates/WipedBuffer.h"
#include "platform/win32/Crypt32Methods.h"
#include "platform/win32/PlatformErrors.h"
#include "platform/win32/UniqueHandles.h"
#include "platform/windows/crypto/CryptoApiCertificate.h"
#include "platform/windows/crypto/KeyAssociation.h"

#include <algorithm>
#include <vector>

namespace Korvane::Pallox::Platform::Windows {
namespace {

using Core::Certificates::WipedBuffer;

// The password as the platform takes it: zero-terminated wide characters, wiped when it goes.
WipedBuffer<wchar_t> PlatformPassword(const Core::Base::SecretText& password) {
    WipedBuffer<wchar_t> buffer(password.Size() + 1);
    std::ranges::transform(password.Units(), buffer.Data(), [](char16_t unit) { return static_cast<wchar_t>(unit); });
    return buffer;
}

// The public half of the key the platform attached to the certificate; empty when it cannot be had.
std::vector<BYTE> AttachedPublicKey(PCCERT_CONTEXT certificate) {
    HCRYPTPROV_OR_NCRYPT_KEY_HANDLE key = 0;
    DWORD keySpec = 0;
    BOOL callerFrees = FALSE;
    // Silent: a key of a PKCS#12 file has no PIN. The in-memory key can only come from the context's cache.
    if (Win32::Crypt32Methods::CryptAcquireCertificatePrivateKey(
            certificate, CRYPT_ACQUIRE_CACHE_FLAG | CRYPT_ACQUIRE_SILENT_FLAG | CRYPT_ACQUIRE_ALLOW_NCRYPT_KEY_FLAG,
            nullptr, &key, &keySpec, &callerFrees) == FALSE) {
        return {};
    }
    const bool cng = keySpec == CERT_NCRYPT_KEY_SPEC;
    const Win32::UniqueNCryptHandle ownedCng(callerFrees != FALSE && cng ? key : 0);
    const Win32::UniqueCryptProvider ownedProvider(callerFrees != FALSE && !cng ? key : 0);
    DWORD size = 0;
    if (Win32::Crypt32Methods::CryptExportPublicKeyInfoEx(key, keySpec, X509_ASN_ENCODING, nullptr, 0, nullptr, nullptr,
                                                          &size) == FALSE) {
        return {};
    }
    std::vector<BYTE> info(size);
    if (Win32::Crypt32Methods::CryptExportPublicKeyInfoEx(key, keySpec, X509_ASN_ENCODING, nullptr, 0, nullptr,
                                                          reinterpret_cast<PCERT_PUBLIC_KEY_INFO>(info.data()),
                                                          &size) == FALSE) {
        return {};
    }
    return info;
}

// A key that demonstrably belongs to another public key does not count; one that cannot be examined is
// taken as the platform recorded it.
CryptoApiCertificate::KeyAssociation ImportedKeyAssociation(PCCERT_CONTEXT certificate) {
    if (!HasAssociatedPrivateKey(certificate)) {
        return CryptoApiCertificate::KeyAssociation::AsRecorded;
    }
    const std::vector<BYTE> attached = AttachedPublicKey(certificate);
    if (attached.empty()) {
        return CryptoApiCertificate::KeyAssociation::AsRecorded;
    }
    const auto* attachedInfo = reinterpret_cast<const CERT_PUBLIC_KEY_INFO*>(attached.data());
    const bool matches = Win32::Crypt32Methods::CertComparePublicKeyInfo(
                             X509_ASN_ENCODING, const_cast<PCERT_PUBLIC_KEY_INFO>(attachedInfo),
                             &certificate->pCertInfo->SubjectPublicKeyInfo) != FALSE;
    return matches ? CryptoApiCertificate::KeyAssociation::AsRecorded
                   : CryptoApiCertificate::KeyAssociation::Mismatched;
}

} // namespace

std::vector<std::unique_ptr<Core::Certificates::ICertificate>> ImportPfx(std::span<const std::uint8_t> data,
                                                                         const Core::Base::SecretText* password) {
    WipedBuffer<wchar_t> platformPassword = password == nullptr ? WipedBuffer<wchar_t>() : PlatformPassword(*password);
    CRYPT_DATA_BLOB blob{static_cast<DWORD>(data.size()), const_cast<BYTE*>(data.data())};
    const Win32::UniqueCertStore store(Win32::Crypt32Methods::PFXImportCertStore(
        &blob, password == nullptr ? nullptr : platformPassword.Data(), PKCS12_NO_PERSIST_KEY));
    // Wiping calls nothing, so the import's last error is still there to read.
    platformPassword.Wipe();
    Win32::ThrowLastErrorIf(!store, "PFXImportCertStore");
    std::vector<std::unique_ptr<Core::Certificates::ICertificate>> certificates;
    // The enumeration frees the previous context itself, so each one is duplicated into its own owner.
    for (PCCERT_CONTEXT context = Win32::Crypt32Methods::CertEnumCertificatesInStore(store.get(), nullptr);
         context != nullptr; context = Win32::Crypt32Methods::CertEnumCertificatesInStore(store.get(), context)) {
        certificates.push_back(std::make_unique<CryptoApiCertificate>(
            Win32::UniqueCertContext(Win32::Crypt32Methods::CertDuplicateCertificateContext(context)),
            ImportedKeyAssociation(context)));
    }
    return certificates;
}

} // namespace Korvane::Pallox::Platform::Windows
