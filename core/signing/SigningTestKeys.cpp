/*
 * Makes RSA keys and certificates for tests with the Windows crypto APIs. A TestContainer holds a
 * named CryptoAPI key container for its lifetime, and can sign a certificate through
 * MakeCertificate and be linked to it through AssociateWith. The CNG functions generate a key with
 * BCrypt and import it into a key storage provider as a blob. Variable-sized results are mostly
 * fetched in two calls, one for the size and one for the data. Failed calls throw
 * std::runtime_error, except in clean-up, where results are ignored.
 */
#include "core/signing/SigningTestKeys.h"

#include <bcrypt.h>
#include <stdexcept>
#include <utility>

namespace Korvane::Pallox::Core::Signing::Testing {

namespace {

// For functions that return a BOOL and leave their reason in GetLastError. Call it directly around
// the API call, since another call in between may replace that value.
void Require(bool succeeded, const char* what) {
    if (!succeeded) {
        throw std::runtime_error(std::string(what) + " failed: " + std::to_string(GetLastError()));
    }
}

// For the BCrypt and NCrypt functions, which return their status directly, with 0 for success. The
// cast prints a negative status as its unsigned value: -1073741811 appears as 3221225485, which is
// 0xC000000D.
void RequireStatus(LONG status, const char* what) {
    if (status != 0) {
        throw std::runtime_error(std::string(what) + " failed: " + std::to_string(static_cast<unsigned long>(status)));
    }
}

// Owns the RSA provider handle. When opening fails the constructor throws and the destructor does
// not run, so no unopened handle is closed. Copying is deleted because two owners would close the
// same handle twice.
class BcryptAlgorithm {
public:
    BcryptAlgorithm() {
        RequireStatus(BCryptOpenAlgorithmProvider(&handle_, BCRYPT_RSA_ALGORITHM, nullptr, 0), "open RSA");
    }
    BcryptAlgorithm(const BcryptAlgorithm&) = delete;
    BcryptAlgorithm& operator=(const BcryptAlgorithm&) = delete;
    ~BcryptAlgorithm() { BCryptCloseAlgorithmProvider(handle_, 0); }
    [[nodiscard]] BCRYPT_ALG_HANDLE Get() const noexcept { return handle_; }

private:
    BCRYPT_ALG_HANDLE handle_ = nullptr;
};

// Takes over a key handle that already exists and destroys it once, hence no copies.
class BcryptKey {
public:
    explicit BcryptKey(BCRYPT_KEY_HANDLE handle) noexcept : handle_(handle) {}
    BcryptKey(const BcryptKey&) = delete;
    BcryptKey& operator=(const BcryptKey&) = delete;
    ~BcryptKey() { BCryptDestroyKey(handle_); }
    [[nodiscard]] BCRYPT_KEY_HANDLE Get() const noexcept { return handle_; }

private:
    BCRYPT_KEY_HANDLE handle_;
};

// Same ownership rule as BcryptAlgorithm, for the storage provider into which keys are imported.
class StorageProvider {
public:
    StorageProvider() { RequireStatus(NCryptOpenStorageProvider(&handle_, MS_KEY_STORAGE_PROVIDER, 0), "open KSP"); }
    StorageProvider(const StorageProvider&) = delete;
    StorageProvider& operator=(const StorageProvider&) = delete;
    ~StorageProvider() { NCryptFreeObject(handle_); }
    [[nodiscard]] NCRYPT_PROV_HANDLE Get() const noexcept { return handle_; }

private:
    NCRYPT_PROV_HANDLE handle_ = 0;
};

// The blob type decides what leaves this function: the whole pair or the public half alone. The
// BCrypt key itself is destroyed on return.
std::vector<std::uint8_t> GeneratedKeyBlob(ULONG bits, const wchar_t* blobType) {
    // Declared before the key, so it is destroyed after it and the provider stays open as long as
    // the key exists.
    const BcryptAlgorithm algorithm;
    BCRYPT_KEY_HANDLE raw = nullptr;
    RequireStatus(BCryptGenerateKeyPair(algorithm.Get(), &raw, bits, 0), "generate key pair");
    // Wrapped before the next call, so the handle is also freed when finalizing or exporting
    // throws.
    const BcryptKey key(raw);
    // A generated pair cannot be used or exported until it is finalized.
    RequireStatus(BCryptFinalizeKeyPair(key.Get(), 0), "finalize key pair");
    ULONG size = 0;
    // With no output buffer, the call only reports the size needed.
    RequireStatus(BCryptExportKey(key.Get(), nullptr, blobType, nullptr, 0, &size, 0), "export size");
    std::vector<std::uint8_t> blob(size);
    RequireStatus(BCryptExportKey(key.Get(), nullptr, blobType, blob.data(), size, &size, 0), "export key");
    blob.resize(size);
    return blob;
}

// The parameter list is null, so the key gets no name and is not stored: it exists only through
// the returned handle.
CngRsaKey ImportCngKey(ULONG bits, const wchar_t* blobType) {
    std::vector<std::uint8_t> blob = GeneratedKeyBlob(bits, blobType);
    const StorageProvider provider;
    NCRYPT_KEY_HANDLE key = 0;
    RequireStatus(
        NCryptImportKey(provider.Get(), 0, blobType, nullptr, &key, blob.data(), static_cast<DWORD>(blob.size()), 0),
        "import key");
    // With the private blob type these bytes contain the private key, so they are overwritten
    // before the memory is released.
    SecureZeroMemory(blob.data(), blob.size());
    return {key, true};
}

// structType must name the same structure as the template argument, since the API takes an untyped
// pointer and cannot check it: X509_PUBLIC_KEY_INFO goes with CERT_PUBLIC_KEY_INFO.
template <typename Structure> std::vector<std::uint8_t> Encode(LPCSTR structType, const Structure& value) {
    DWORD size = 0;
    Require(CryptEncodeObjectEx(X509_ASN_ENCODING, structType, &value, 0, nullptr, nullptr, &size) != FALSE,
            "encode size");
    std::vector<std::uint8_t> encoded(size);
    Require(CryptEncodeObjectEx(X509_ASN_ENCODING, structType, &value, 0, nullptr, encoded.data(), &size) != FALSE,
            "encode");
    encoded.resize(size);
    return encoded;
}

} // namespace

TestContainer::TestContainer(std::wstring name, const wchar_t* providerName, DWORD providerType, DWORD keySpec,
                             DWORD bits)
    : name_(std::move(name)), providerName_(providerName), providerType_(providerType), keySpec_(keySpec) {
    HCRYPTPROV stale = 0;
    // A container of this name left by an earlier run would make the creation below fail. The
    // result is ignored because usually there is none, and a deleting call gives no handle that
    // would need releasing.
    CryptAcquireContextW(&stale, name_.c_str(), providerName, providerType, CRYPT_DELETEKEYSET);
    HCRYPTPROV created = 0;
    Require(CryptAcquireContextW(&created, name_.c_str(), providerName, providerType, CRYPT_NEWKEYSET) != FALSE,
            "create container");
    {
        // Declared before the key, so at the end of the block the key is released first and its
        // provider second.
        const CryptProvider creator(created, true);
        CryptKey key;
        // The upper 16 bits of the flags carry the key length: 2048 << 16 is 0x08000000. A spec
        // other than AT_SIGNATURE is treated as AT_KEYEXCHANGE.
        Require(CryptGenKey(created, keySpec == AT_SIGNATURE ? AT_SIGNATURE : AT_KEYEXCHANGE, bits << 16U,
                            key.Receive()) != FALSE,
                "generate key");
    }
    // Reopened, since some providers store a new key only when its first handle is released.
    HCRYPTPROV provider = 0;
    Require(CryptAcquireContextW(&provider, name_.c_str(), providerName, providerType, 0) != FALSE, "open container");
    provider_ = CryptProvider(provider, true);
}

TestContainer::~TestContainer() {
    // Our own handle is released before the container is deleted.
    provider_ = CryptProvider();
    HCRYPTPROV deleted = 0;
    // The result is ignored, as a destructor must not throw.
    CryptAcquireContextW(&deleted, name_.c_str(), providerName_.c_str(), providerType_, CRYPT_DELETEKEYSET);
}

// Stores the container's and provider's names on the certificate, not a handle. Whoever wants the
// key opens the container by name, so this object must live as long as the key is needed. The
// casts are there because the structure's fields are not const; the call copies what they point
// to.
void TestContainer::AssociateWith(const Certificates::Certificate& certificate) const {
    CRYPT_KEY_PROV_INFO info{};
    info.pwszContainerName = const_cast<LPWSTR>(name_.c_str());
    info.pwszProvName = const_cast<LPWSTR>(providerName_.c_str());
    info.dwProvType = providerType_;
    info.dwKeySpec = keySpec_;
    Require(CertSetCertificateContextProperty(certificate.Get(), CERT_KEY_PROV_INFO_PROP_ID, 0, &info) != FALSE,
            "set key provider info");
}

std::vector<std::uint8_t> TestContainer::PublicKeyInfo() const {
    const DWORD spec = keySpec_ == AT_SIGNATURE ? AT_SIGNATURE : AT_KEYEXCHANGE;
    DWORD size = 0;
    Require(CryptExportPublicKeyInfo(provider_.Get(), spec, X509_ASN_ENCODING, nullptr, &size) != FALSE,
            "export public key size");
    // Larger than the structure alone: the algorithm and key bytes to which its pointers refer lie
    // in the same buffer, which therefore has to live until Encode is done.
    std::vector<std::uint8_t> buffer(size);
    auto* info = reinterpret_cast<PCERT_PUBLIC_KEY_INFO>(buffer.data());
    Require(CryptExportPublicKeyInfo(provider_.Get(), spec, X509_ASN_ENCODING, info, &size) != FALSE,
            "export public key");
    return Encode(X509_PUBLIC_KEY_INFO, *info);
}

// The issuer's key signs, while the certificate carries whatever public key is passed in. The two
// need not belong together, so a certificate can hold a key the container does not have, even one
// of another algorithm.
Certificates::Certificate MakeCertificate(const TestContainer& issuer,
                                          const std::vector<std::uint8_t>& subjectPublicKeyInfo) {
    DWORD infoSize = 0;
    Require(CryptDecodeObjectEx(X509_ASN_ENCODING, X509_PUBLIC_KEY_INFO, subjectPublicKeyInfo.data(),
                                static_cast<DWORD>(subjectPublicKeyInfo.size()), 0, nullptr, nullptr,
                                &infoSize) != FALSE,
            "decode public key size");
    // Holds the decoded structure and the data it points to. It must stay unchanged until the
    // certificate is encoded, because info later takes a shallow copy.
    std::vector<std::uint8_t> infoBuffer(infoSize);
    Require(CryptDecodeObjectEx(X509_ASN_ENCODING, X509_PUBLIC_KEY_INFO, subjectPublicKeyInfo.data(),
                                static_cast<DWORD>(subjectPublicKeyInfo.size()), 0, nullptr, infoBuffer.data(),
                                &infoSize) != FALSE,
            "decode public key");

    std::vector<std::uint8_t> name(256);
    // Goes in as the buffer's capacity and comes back as the length of the encoded name, which
    // info.Issuer then uses.
    DWORD nameSize = static_cast<DWORD>(name.size());
    Require(CertStrToNameW(X509_ASN_ENCODING, L"CN=Teste de assinatura", CERT_X500_NAME_STR, nullptr, name.data(),
                           &nameSize, nullptr) != FALSE,
            "encode name");
    // CryptoAPI keeps integers with the lowest byte first, so this serial number reads 0x030201.
    BYTE serial[] = {0x01, 0x02, 0x03};
    CRYPT_ALGORITHM_IDENTIFIER signatureAlgorithm{};
    signatureAlgorithm.pszObjId = const_cast<LPSTR>(szOID_RSA_SHA256RSA);

    CERT_INFO info{};
    info.dwVersion = CERT_V3;
    info.SerialNumber = {sizeof serial, serial};
    info.SignatureAlgorithm = signatureAlgorithm;
    info.Issuer = {nameSize, name.data()};
    // Subject and issuer share one name, as in a self-signed certificate, even when the subject's
    // key is not the issuer's.
    info.Subject = info.Issuer;
    SYSTEMTIME now{};
    GetSystemTime(&now);
    SystemTimeToFileTime(&now, &info.NotBefore);
    now.wYear = static_cast<WORD>(now.wYear + 1);
    SystemTimeToFileTime(&now, &info.NotAfter);
    info.SubjectPublicKeyInfo = *reinterpret_cast<PCERT_PUBLIC_KEY_INFO>(infoBuffer.data());

    const DWORD spec = issuer.KeySpec() == AT_SIGNATURE ? AT_SIGNATURE : AT_KEYEXCHANGE;
    DWORD size = 0;
    Require(CryptSignAndEncodeCertificate(issuer.Provider(), spec, X509_ASN_ENCODING, X509_CERT_TO_BE_SIGNED, &info,
                                          &signatureAlgorithm, nullptr, nullptr, &size) != FALSE,
            "sign certificate size");
    std::vector<std::uint8_t> der(size);
    Require(CryptSignAndEncodeCertificate(issuer.Provider(), spec, X509_ASN_ENCODING, X509_CERT_TO_BE_SIGNED, &info,
                                          &signatureAlgorithm, nullptr, der.data(), &size) != FALSE,
            "sign certificate");
    // The first call may report more than is finally written, so the surplus is cut off before
    // decoding.
    der.resize(size);
    Certificates::Certificate certificate = Certificates::Certificate::FromDer(der);
    Require(static_cast<bool>(certificate), "decode certificate");
    return certificate;
}

std::vector<std::uint8_t> EcdsaPublicKeyInfo() {
    BYTE curve[] = {0x06, 0x08, 0x2A, 0x86, 0x48, 0xCE, 0x3D, 0x03, 0x01, 0x07};
    // The point is filler and not computed from a private key. The result serves as a well-formed
    // key entry of a non-RSA type, not for checking signatures.
    std::vector<BYTE> point(65, 0x11);
    point[0] = 0x04;
    CERT_PUBLIC_KEY_INFO info{};
    info.Algorithm.pszObjId = const_cast<LPSTR>(szOID_ECC_PUBLIC_KEY);
    info.Algorithm.Parameters = {sizeof curve, curve};
    // The last 0 is the number of unused bits in the key's bit string, which is made of whole
    // bytes.
    info.PublicKey = {static_cast<DWORD>(point.size()), point.data(), 0};
    return Encode(X509_PUBLIC_KEY_INFO, info);
}

// Imports both halves, so the key can sign.
CngRsaKey ImportEphemeralCngKey(ULONG bits) {
    return ImportCngKey(bits, BCRYPT_RSAPRIVATE_BLOB);
}

// Imports the public half alone: the handle is a valid RSA key that cannot sign.
CngRsaKey ImportPublicOnlyCngKey(ULONG bits) {
    return ImportCngKey(bits, BCRYPT_RSAPUBLIC_BLOB);
}

// Returns the encoded modulus and exponent alone, without the algorithm identifier that
// PublicKeyInfo includes. The two results are therefore not interchangeable, and MakeCertificate
// expects the other form.
std::vector<std::uint8_t> CngRsaPublicKey(NCRYPT_KEY_HANDLE key) {
    DWORD size = 0;
    RequireStatus(NCryptExportKey(key, 0, BCRYPT_RSAPUBLIC_BLOB, nullptr, nullptr, 0, &size, 0), "export public size");
    std::vector<std::uint8_t> blob(size);
    RequireStatus(NCryptExportKey(key, 0, BCRYPT_RSAPUBLIC_BLOB, nullptr, blob.data(), size, &size, 0),
                  "export public");
    DWORD encodedSize = 0;
    // No length is passed for the blob, because its header states the sizes of its parts.
    Require(CryptEncodeObjectEx(X509_ASN_ENCODING, CNG_RSA_PUBLIC_KEY_BLOB, blob.data(), 0, nullptr, nullptr,
                                &encodedSize) != FALSE,
            "encode public size");
    std::vector<std::uint8_t> encoded(encodedSize);
    Require(CryptEncodeObjectEx(X509_ASN_ENCODING, CNG_RSA_PUBLIC_KEY_BLOB, blob.data(), 0, nullptr, encoded.data(),
                                &encodedSize) != FALSE,
            "encode public");
    encoded.resize(encodedSize);
    return encoded;
}

} // namespace Korvane::Pallox::Core::Signing::Testing
