/*
 * Puts a test certificate into the current user's MY store for the lifetime of an object and takes
 * it out again in the destructor. A bare certificate goes straight to AddToStore. A PFX is first
 * imported into a temporary store, its private key is exported and copied into a newly named
 * container, and AddToStore then links the certificate to that container. The encoded certificate
 * and the container name are the shared state: the destructor finds the store entry by the hash of
 * the first and deletes the key by the second.
 */
#include "tests/support/StoreSeeding.h"

#include "core/certificates/Certificate.h"
#include "core/certificates/KeyAssociation.h"

#include <array>
#include <memory>
#include <stdexcept>
#include <string>

namespace Korvane::Pallox::Tests {
namespace {

using Core::Certificates::Certificate;

struct StoreCloser {
    void operator()(void* store) const noexcept { CertCloseStore(store, 0); }
};
using StoreHandle = std::unique_ptr<void, StoreCloser>;

StoreHandle OpenMyStore() {
    StoreHandle store(CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"MY"));
    if (!store) {
        throw std::runtime_error("the MY store cannot be opened");
    }
    return store;
}

std::wstring NewContainerName() {
    std::array<std::uint8_t, 8> bytes{};
    BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()), BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    std::wstring name = L"korvane-test-";
    for (const std::uint8_t byte : bytes) {
        name += L"0123456789abcdef"[byte >> 4U];
        name += L"0123456789abcdef"[byte & 15U];
    }
    return name;
}

// Exports the key of a certificate imported from a PFX (a CryptoAPI key, as the import makes it).
std::vector<BYTE> ExportPrivateKey(PCCERT_CONTEXT certificate) {
    HCRYPTPROV_OR_NCRYPT_KEY_HANDLE provider = 0;
    DWORD keySpec = 0;
    BOOL mustFree = FALSE;
    // The silent flag makes the call fail rather than show a dialog. No flag asks for a CNG key,
    // so the handle is one that the CryptoAPI calls below accept.
    if (CryptAcquireCertificatePrivateKey(certificate, CRYPT_ACQUIRE_SILENT_FLAG, nullptr, &provider, &keySpec,
                                          &mustFree) == FALSE) {
        throw std::runtime_error("the imported key cannot be acquired");
    }
    // Wine reports key spec 3 (both bits) for what is an exchange or a signature key.
    if (keySpec != AT_KEYEXCHANGE && keySpec != AT_SIGNATURE) {
        HCRYPTKEY probe = 0;
        // Tries the exchange slot and takes the signature slot if that is empty.
        keySpec = CryptGetUserKey(provider, AT_KEYEXCHANGE, &probe) != FALSE ? AT_KEYEXCHANGE : AT_SIGNATURE;
        if (probe != 0) {
            CryptDestroyKey(probe);
        }
    }
    HCRYPTKEY key = 0;
    std::vector<BYTE> blob;
    DWORD size = 0;
    // The first export call only asks for the size; the second, below, fills the buffer.
    bool exported = CryptGetUserKey(provider, keySpec, &key) != FALSE &&
                    CryptExportKey(key, 0, PRIVATEKEYBLOB, 0, nullptr, &size) != FALSE;
    if (exported) {
        blob.resize(size);
        exported = CryptExportKey(key, 0, PRIVATEKEYBLOB, 0, blob.data(), &size) != FALSE;
    }
    // Saved before the cleanup calls, which could overwrite it.
    const DWORD error = GetLastError();
    if (key != 0) {
        CryptDestroyKey(key);
    }
    if (mustFree != FALSE) {
        CryptReleaseContext(provider, 0);
    }
    if (!exported) {
        throw std::runtime_error("the imported key cannot be exported (error " + std::to_string(error) + ", key spec " +
                                 std::to_string(keySpec) + ")");
    }
    return blob;
}

} // namespace

SeededStoreCertificate::SeededStoreCertificate(std::span<const std::uint8_t> der) : der_(der.begin(), der.end()) {
    AddToStore(0);
}

SeededStoreCertificate::SeededStoreCertificate(std::span<const std::uint8_t> pfx, const std::wstring& password) {
    CRYPT_DATA_BLOB blob{static_cast<DWORD>(pfx.size()), const_cast<BYTE*>(pfx.data())};
    // Without the exportable flag, ExportPrivateKey could not read the key back.
    const StoreHandle imported(PFXImportCertStore(&blob, password.c_str(), CRYPT_EXPORTABLE | CRYPT_USER_KEYSET));
    if (!imported) {
        throw std::runtime_error("the PFX cannot be imported");
    }
    Certificate withKey;
    for (PCCERT_CONTEXT context = CertEnumCertificatesInStore(imported.get(), nullptr); context != nullptr;
         context = CertEnumCertificatesInStore(imported.get(), context)) {
        if (Core::Certificates::HasAssociatedPrivateKey(context)) {
            withKey = Certificate(context); // the enumeration's reference, taken over
            break;
        }
    }
    if (!withKey) {
        throw std::runtime_error("the PFX has no key-bearing certificate");
    }
    // Has to be set before AddToStore, which stores these bytes.
    der_.assign(withKey.RawData().begin(), withKey.RawData().end());

    std::vector<BYTE> key = ExportPrivateKey(withKey.Get());
    container_ = NewContainerName();
    HCRYPTPROV provider = 0;
    HCRYPTKEY importedKey = 0;
    // The new-keyset flag fails if the container already exists, so no existing key is
    // overwritten.
    const bool stored = CryptAcquireContextW(&provider, container_.c_str(), MS_ENH_RSA_AES_PROV_W, PROV_RSA_AES,
                                             CRYPT_NEWKEYSET) != FALSE &&
                        CryptImportKey(provider, key.data(), static_cast<DWORD>(key.size()), 0, CRYPT_EXPORTABLE,
                                       &importedKey) != FALSE;
    // Read before the next line wipes the blob that holds it.
    const auto algorithm = reinterpret_cast<const BLOBHEADER*>(key.data())->aiKeyAlg;
    SecureZeroMemory(key.data(), key.size());
    if (importedKey != 0) {
        CryptDestroyKey(importedKey);
    }
    if (provider != 0) {
        CryptReleaseContext(provider, 0);
    }
    if (!stored) {
        throw std::runtime_error("the key cannot be stored in a container of its own");
    }
    // The link must name the slot the key was imported into: signature for CALG_RSA_SIGN, exchange
    // otherwise.
    AddToStore(algorithm == CALG_RSA_SIGN ? AT_SIGNATURE : AT_KEYEXCHANGE);
}

// The key spec counts only when there is a container, so the constructor for a bare certificate
// can pass 0.
void SeededStoreCertificate::AddToStore(unsigned keySpec) {
    const StoreHandle store = OpenMyStore();
    PCCERT_CONTEXT added = nullptr;
    if (CertAddEncodedCertificateToStore(store.get(), X509_ASN_ENCODING, der_.data(), static_cast<DWORD>(der_.size()),
                                         CERT_STORE_ADD_REPLACE_EXISTING, &added) == FALSE) {
        throw std::runtime_error("the certificate cannot be added to the MY store");
    }
    // Frees the added context on every way out, including the throw below.
    const Certificate owner(added);
    if (!container_.empty()) {
        CRYPT_KEY_PROV_INFO info{};
        info.pwszContainerName = container_.data();
        info.pwszProvName = const_cast<wchar_t*>(MS_ENH_RSA_AES_PROV_W);
        info.dwProvType = PROV_RSA_AES;
        info.dwKeySpec = keySpec;
        if (CertSetCertificateContextProperty(added, CERT_KEY_PROV_INFO_PROP_ID, 0, &info) == FALSE) {
            throw std::runtime_error("the key cannot be attached to the stored certificate");
        }
    }
}

SeededStoreCertificate::~SeededStoreCertificate() {
    // Found and deleted one at a time: deleting while enumerating never ends.
    std::array<BYTE, 20> sha1{};
    DWORD size = sha1.size();
    CryptHashCertificate(0, CALG_SHA1, 0, der_.data(), static_cast<DWORD>(der_.size()), sha1.data(), &size);
    CRYPT_HASH_BLOB hash{size, sha1.data()};
    // Opened directly because OpenMyStore throws, and an exception leaving a destructor would end
    // the program.
    if (const StoreHandle store(CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"MY"));
        store) {
        while (PCCERT_CONTEXT found =
                   CertFindCertificateInStore(store.get(), X509_ASN_ENCODING, 0, CERT_FIND_SHA1_HASH, &hash, nullptr)) {
            // The delete call frees the context even when it fails. Stopping on failure keeps the
            // loop from finding the same certificate forever.
            if (CertDeleteCertificateFromStore(found) == FALSE) {
                break;
            }
        }
        // Written out now: Wine does not flush the deletion when the store is closed.
        CertControlStore(store.get(), 0, CERT_STORE_CTRL_COMMIT, nullptr);
    }
    // Only the PFX constructor makes a container. Deleting one yields no provider handle, so
    // nothing is released afterwards.
    if (!container_.empty()) {
        HCRYPTPROV provider = 0;
        CryptAcquireContextW(&provider, container_.c_str(), MS_ENH_RSA_AES_PROV_W, PROV_RSA_AES, CRYPT_DELETEKEYSET);
    }
}

} // namespace Korvane::Pallox::Tests
