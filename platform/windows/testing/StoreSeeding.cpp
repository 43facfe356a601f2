/*
 * Places a test certificate in the current user's real certificate store and takes it out again on
 * destruction. For a PFX, the key travels from the imported store through a plain key blob into a
 * newly named container, and the stored certificate is then linked to that container by name.
 * AddToStore does the last step for both constructors and relies on der_ and container_ being set
 * beforehand; an empty container_ means there is no key. The destructor uses the same two fields
 * to find what has to be removed.
 */
#include "platform/windows/testing/StoreSeeding.h"

#include "platform/win32/PlatformErrors.h"
#include "platform/win32/ScopeGuard.h"
#include "platform/win32/UniqueHandles.h"
#include "platform/windows/crypto/KeyAssociation.h"

#include <array>
#include <stdexcept>
#include <string>

namespace Korvane::Pallox::Platform::Windows::Testing {
namespace {

Win32::UniqueCertStore OpenMyStore() {
    Win32::UniqueCertStore store(CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"MY"));
    Win32::ThrowLastErrorIf(!store, "CertOpenStore");
    return store;
}

std::wstring NewContainerName() {
    // Eight random bytes give 16 hex digits, high half first: 0xA3 becomes "a3". A random name
    // keeps CRYPT_NEWKEYSET from meeting an existing container.
    std::array<std::uint8_t, 8> bytes{};
    Win32::ThrowIfNtFailed(
        BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()), BCRYPT_USE_SYSTEM_PREFERRED_RNG),
        "BCryptGenRandom");
    std::wstring name = L"korvane-test-";
    for (const std::uint8_t byte : bytes) {
        name += L"0123456789abcdef"[byte >> 4U];
        name += L"0123456789abcdef"[byte & 15U];
    }
    return name;
}

// The provider of a key the PFX import made (a CryptoAPI key, as the import makes it), owned either way.
Win32::UniqueCryptProvider AcquireImportedKey(PCCERT_CONTEXT certificate, DWORD& keySpec) {
    HCRYPTPROV_OR_NCRYPT_KEY_HANDLE provider = 0;
    BOOL mustFree = FALSE;
    // No CNG flag is given, so only a CryptoAPI handle can come back, which the returned wrapper
    // needs. The silent flag makes the call fail rather than show a window that would block a test
    // run.
    Win32::ThrowLastErrorIf(CryptAcquireCertificatePrivateKey(certificate, CRYPT_ACQUIRE_SILENT_FLAG, nullptr,
                                                              &provider, &keySpec, &mustFree) == FALSE,
                            "CryptAcquireCertificatePrivateKey");
    // FALSE means the handle isn't the caller's to release. The extra reference balances the
    // release that the returned wrapper will do.
    if (mustFree == FALSE) {
        Win32::ThrowLastErrorIf(CryptContextAddRef(provider, nullptr, 0) == FALSE, "CryptContextAddRef");
    }
    return Win32::UniqueCryptProvider(provider);
}

// Exports the key of a certificate imported from a PFX.
std::vector<BYTE> ExportPrivateKey(PCCERT_CONTEXT certificate) {
    DWORD keySpec = 0;
    const Win32::UniqueCryptProvider provider = AcquireImportedKey(certificate, keySpec);
    // Wine reports key spec 3 (both bits) for what is an exchange or a signature key.
    if (keySpec != AT_KEYEXCHANGE && keySpec != AT_SIGNATURE) {
        Win32::UniqueCryptKey probe;
        // The exchange key is tried first; without one, the signature key is assumed, and the
        // CryptGetUserKey below throws if that is missing too.
        keySpec = CryptGetUserKey(provider.get(), AT_KEYEXCHANGE, probe.put()) != FALSE ? AT_KEYEXCHANGE : AT_SIGNATURE;
    }
    Win32::UniqueCryptKey key;
    Win32::ThrowLastErrorIf(CryptGetUserKey(provider.get(), keySpec, key.put()) == FALSE, "CryptGetUserKey");
    DWORD size = 0;
    // No wrapping key is passed, so the private key comes out unencrypted and the caller has to
    // wipe it. The export works only for a key imported as exportable.
    Win32::ThrowLastErrorIf(CryptExportKey(key.get(), 0, PRIVATEKEYBLOB, 0, nullptr, &size) == FALSE, "CryptExportKey");
    std::vector<BYTE> blob(size);
    Win32::ThrowLastErrorIf(CryptExportKey(key.get(), 0, PRIVATEKEYBLOB, 0, blob.data(), &size) == FALSE,
                            "CryptExportKey");
    return blob;
}

} // namespace

SeededStoreCertificate::SeededStoreCertificate(std::span<const std::uint8_t> der) : der_(der.begin(), der.end()) {
    // The key spec goes unread here, since container_ is still empty.
    AddToStore(0);
}

SeededStoreCertificate::SeededStoreCertificate(std::span<const std::uint8_t> pfx, const std::wstring& password) {
    CRYPT_DATA_BLOB blob{static_cast<DWORD>(pfx.size()), const_cast<BYTE*>(pfx.data())};
    // CRYPT_EXPORTABLE is what lets ExportPrivateKey read the key out again further down.
    const Win32::UniqueCertStore imported(
        PFXImportCertStore(&blob, password.c_str(), CRYPT_EXPORTABLE | CRYPT_USER_KEYSET));
    Win32::ThrowLastErrorIf(!imported, "PFXImportCertStore");
    Win32::UniqueCertContext withKey;
    // Each call frees the context passed to it, so a full pass leaks nothing. Stopping early
    // leaves one reference over, which withKey takes; continuing after that would free it twice.
    for (PCCERT_CONTEXT context = CertEnumCertificatesInStore(imported.get(), nullptr); context != nullptr;
         context = CertEnumCertificatesInStore(imported.get(), context)) {
        if (HasAssociatedPrivateKey(context)) {
            withKey.reset(context); // the enumeration's reference, taken over
            break;
        }
    }
    if (!withKey) {
        throw std::runtime_error("the PFX has no key-bearing certificate");
    }
    der_.assign(withKey.get()->pbCertEncoded, withKey.get()->pbCertEncoded + withKey.get()->cbCertEncoded);

    std::vector<BYTE> key = ExportPrivateKey(withKey.get());
    // Covers each exit from here on, including a failed container creation or key import.
    const Win32::ScopeGuard wipe([&key]() noexcept { SecureZeroMemory(key.data(), key.size()); });
    // A private key blob starts with a BLOBHEADER, whose algorithm tells whether this is a
    // signature or an exchange key.
    const auto algorithm = reinterpret_cast<const BLOBHEADER*>(key.data())->aiKeyAlg;
    container_ = NewContainerName();
    Win32::UniqueCryptProvider provider;
    Win32::ThrowLastErrorIf(CryptAcquireContextW(provider.put(), container_.c_str(), MS_ENH_RSA_AES_PROV_W,
                                                 PROV_RSA_AES, CRYPT_NEWKEYSET) == FALSE,
                            "CryptAcquireContextW");
    Win32::UniqueCryptKey importedKey;
    Win32::ThrowLastErrorIf(CryptImportKey(provider.get(), key.data(), static_cast<DWORD>(key.size()), 0,
                                           CRYPT_EXPORTABLE, importedKey.put()) == FALSE,
                            "CryptImportKey");
    // CryptImportKey files the key under signature or exchange according to the blob's algorithm.
    // The stored link must name the same one, or the certificate would point at a key the
    // container doesn't have.
    AddToStore(algorithm == CALG_RSA_SIGN ? AT_SIGNATURE : AT_KEYEXCHANGE);
}

void SeededStoreCertificate::AddToStore(unsigned keySpec) {
    const Win32::UniqueCertStore store = OpenMyStore();
    Win32::UniqueCertContext added;
    // An identical certificate already in the store is replaced rather than duplicated. Seed a
    // given certificate from one object at a time, since the first destructor to run removes the
    // entry for both.
    Win32::ThrowLastErrorIf(CertAddEncodedCertificateToStore(store.get(), X509_ASN_ENCODING, der_.data(),
                                                             static_cast<DWORD>(der_.size()),
                                                             CERT_STORE_ADD_REPLACE_EXISTING, added.put()) == FALSE,
                            "CertAddEncodedCertificateToStore");
    if (!container_.empty()) {
        CRYPT_KEY_PROV_INFO info{};
        info.pwszContainerName = container_.data();
        info.pwszProvName = const_cast<wchar_t*>(MS_ENH_RSA_AES_PROV_W);
        info.dwProvType = PROV_RSA_AES;
        info.dwKeySpec = keySpec;
        // Set on the context the store returned, so that the link is kept with the stored
        // certificate.
        Win32::ThrowLastErrorIf(CertSetCertificateContextProperty(added.get(), CERT_KEY_PROV_INFO_PROP_ID, 0, &info) ==
                                    FALSE,
                                "CertSetCertificateContextProperty");
    }
}

SeededStoreCertificate::~SeededStoreCertificate() {
    // Found and deleted one at a time: deleting while enumerating never ends.
    std::array<BYTE, 20> sha1{};
    // Passed in as the buffer size, 20 bytes for SHA-1, and returned as the hash length used for
    // the search.
    DWORD size = sha1.size();
    CryptHashCertificate(0, CALG_SHA1, 0, der_.data(), static_cast<DWORD>(der_.size()), sha1.data(), &size);
    CRYPT_HASH_BLOB hash{size, sha1.data()};
    // Opened directly and not through OpenMyStore, which throws: a destructor must not, and the
    // container below should still be deleted if the store can't be opened.
    if (const Win32::UniqueCertStore store(
            CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"MY"));
        store) {
        // CertDeleteCertificateFromStore frees the context it is given, whether it succeeds or not.
        while (PCCERT_CONTEXT found =
                   CertFindCertificateInStore(store.get(), X509_ASN_ENCODING, 0, CERT_FIND_SHA1_HASH, &hash, nullptr)) {
            // Each search starts from the beginning, so a certificate that can't be deleted would
            // be found again forever.
            if (CertDeleteCertificateFromStore(found) == FALSE) {
                break;
            }
        }
        // Written out now: Wine does not flush the deletion when the store is closed.
        CertControlStore(store.get(), 0, CERT_STORE_CTRL_COMMIT, nullptr);
    }
    if (!container_.empty()) {
        // Deleting a container leaves no handle behind.
        HCRYPTPROV provider = 0;
        CryptAcquireContextW(&provider, container_.c_str(), MS_ENH_RSA_AES_PROV_W, PROV_RSA_AES, CRYPT_DELETEKEYSET);
    }
}

} // namespace Korvane::Pallox::Platform::Windows::Testing
