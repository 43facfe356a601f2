/*
 * Creates RSA keys and certificates for signing tests through both Windows key interfaces. On the
 * CryptoAPI side a TestContainer owns a named container, and MakeCertificate signs with that
 * container's key over whatever public key it is handed, so a certificate's own key and its
 * signing key may differ. On the CNG side a key pair is generated with BCrypt, exported as a blob
 * and imported through NCrypt, with or without its private half. Failures of the calls that build
 * something surface as exceptions, while clean-up calls ignore their result. Many Windows calls
 * here run twice, first with a null buffer to learn the size and then to fill it.
 */
#include "platform/windows/testing/SigningTestKeys.h"

#include "platform/win32/PlatformErrors.h"
#include "platform/win32/ScopeGuard.h"

#include <utility>

namespace Korvane::Pallox::Platform::Windows::Testing {

namespace {

// The generated key lives only in this function: algorithm and key handles close on return, and
// the blob is the sole copy left. With a public blob type the private half is therefore gone for
// good.
std::vector<std::uint8_t> GeneratedKeyBlob(ULONG bits, const wchar_t* blobType) {
    Win32::UniqueBCryptAlgorithm algorithm;
    Win32::ThrowIfNtFailed(BCryptOpenAlgorithmProvider(algorithm.put(), BCRYPT_RSA_ALGORITHM, nullptr, 0),
                           "BCryptOpenAlgorithmProvider");
    Win32::UniqueBCryptKey key;
    Win32::ThrowIfNtFailed(BCryptGenerateKeyPair(algorithm.get(), key.put(), bits, 0), "BCryptGenerateKeyPair");
    // A generated pair can't be used or exported until it is finalized, so this must come before
    // the export.
    Win32::ThrowIfNtFailed(BCryptFinalizeKeyPair(key.get(), 0), "BCryptFinalizeKeyPair");
    ULONG size = 0;
    Win32::ThrowIfNtFailed(BCryptExportKey(key.get(), nullptr, blobType, nullptr, 0, &size, 0), "BCryptExportKey");
    std::vector<std::uint8_t> blob(size);
    Win32::ThrowIfNtFailed(BCryptExportKey(key.get(), nullptr, blobType, blob.data(), size, &size, 0),
                           "BCryptExportKey");
    blob.resize(size);
    return blob;
}

// The same blobType serves the export and the import, so it alone decides whether the resulting
// key has a private half.
std::unique_ptr<CngRsaKey> ImportCngKey(ULONG bits, const wchar_t* blobType) {
    std::vector<std::uint8_t> blob = GeneratedKeyBlob(bits, blobType);
    // Declared after blob, so it runs before the vector frees its memory, and it also runs when
    // one of the calls below throws.
    const Win32::ScopeGuard wipe([&blob]() noexcept { SecureZeroMemory(blob.data(), blob.size()); });
    Win32::UniqueNCryptHandle provider;
    Win32::ThrowIfFailed(NCryptOpenStorageProvider(provider.put(), MS_KEY_STORAGE_PROVIDER, 0),
                         "NCryptOpenStorageProvider");
    Win32::UniqueNCryptHandle key;
    // No parameter list is passed, so the key gets no name and isn't stored by the provider; it
    // lasts as long as its handle, which moves into the returned object.
    Win32::ThrowIfFailed(NCryptImportKey(provider.get(), 0, blobType, nullptr, key.put(), blob.data(),
                                         static_cast<DWORD>(blob.size()), 0),
                         "NCryptImportKey");
    return std::make_unique<CngRsaKey>(std::move(key));
}

// The value reaches the encoder as an untyped pointer, so the compiler can't check that structType
// matches Structure; the caller must pair them. Everything value points to has to stay alive
// during both calls.
template <typename Structure> std::vector<std::uint8_t> Encode(LPCSTR structType, const Structure& value) {
    DWORD size = 0;
    Win32::ThrowLastErrorIf(CryptEncodeObjectEx(X509_ASN_ENCODING, structType, &value, 0, nullptr, nullptr, &size) ==
                                FALSE,
                            "CryptEncodeObjectEx");
    std::vector<std::uint8_t> encoded(size);
    Win32::ThrowLastErrorIf(
        CryptEncodeObjectEx(X509_ASN_ENCODING, structType, &value, 0, nullptr, encoded.data(), &size) == FALSE,
        "CryptEncodeObjectEx");
    // The sizing call may report more than is finally written, so the vector is cut to the length
    // the second call returned.
    encoded.resize(size);
    return encoded;
}

} // namespace

// Leaves a container holding exactly one new key, with provider_ open on it. A name already in use
// is not an error: the old container and its key are replaced, so two live objects must not share
// a name and provider.
TestContainer::TestContainer(std::wstring name, const wchar_t* providerName, DWORD providerType, DWORD keySpec,
                             DWORD bits)
    : name_(std::move(name)), providerName_(providerName), providerType_(providerType), keySpec_(keySpec) {
    // Deleting a container leaves no handle behind.
    HCRYPTPROV stale = 0;
    // CRYPT_NEWKEYSET below fails if the container exists, for example after an aborted run. The
    // result is ignored because normally there is nothing to delete.
    CryptAcquireContextW(&stale, name_.c_str(), providerName, providerType, CRYPT_DELETEKEYSET);
    {
        Win32::UniqueCryptProvider creator;
        Win32::ThrowLastErrorIf(
            CryptAcquireContextW(creator.put(), name_.c_str(), providerName, providerType, CRYPT_NEWKEYSET) == FALSE,
            "CryptAcquireContextW");
        Win32::UniqueCryptKey key;
        // CryptGenKey takes the key length in the upper 16 bits of its flags: 2048 << 16 is
        // 0x08000000. The lower bits stay zero, so the key isn't marked exportable.
        Win32::ThrowLastErrorIf(CryptGenKey(creator.get(), keySpec == AT_SIGNATURE ? AT_SIGNATURE : AT_KEYEXCHANGE,
                                            bits << 16U, key.put()) == FALSE,
                                "CryptGenKey");
    }
    // Reopened, since some providers store a new key only when its first handle is released.
    Win32::ThrowLastErrorIf(CryptAcquireContextW(provider_.put(), name_.c_str(), providerName, providerType, 0) ==
                                FALSE,
                            "CryptAcquireContextW");
}

TestContainer::~TestContainer() {
    // The open handle is given up before the container behind it is deleted; left to the member's
    // own destructor, it would be released only afterwards.
    provider_.reset();
    // Deleting a container leaves no handle behind.
    HCRYPTPROV deleted = 0;
    CryptAcquireContextW(&deleted, name_.c_str(), providerName_.c_str(), providerType_, CRYPT_DELETEKEYSET);
}

// The link is by name only and holds no handle, so the certificate can reach its key only while
// this object lives.
void TestContainer::AssociateWith(const CryptoApiCertificate& certificate) const {
    CRYPT_KEY_PROV_INFO info{};
    info.pwszContainerName = const_cast<LPWSTR>(name_.c_str());
    info.pwszProvName = const_cast<LPWSTR>(providerName_.c_str());
    info.dwProvType = providerType_;
    info.dwKeySpec = keySpec_;
    Win32::ThrowLastErrorIf(
        CertSetCertificateContextProperty(certificate.Context(), CERT_KEY_PROV_INFO_PROP_ID, 0, &info) == FALSE,
        "CertSetCertificateContextProperty");
}

std::vector<std::uint8_t> TestContainer::PublicKeyInfo() const {
    // The same mapping as in the constructor, so the key asked for is the one generated there: any
    // value but AT_SIGNATURE means the exchange key.
    const DWORD spec = keySpec_ == AT_SIGNATURE ? AT_SIGNATURE : AT_KEYEXCHANGE;
    DWORD size = 0;
    Win32::ThrowLastErrorIf(CryptExportPublicKeyInfo(provider_.get(), spec, X509_ASN_ENCODING, nullptr, &size) == FALSE,
                            "CryptExportPublicKeyInfo");
    std::vector<std::uint8_t> buffer(size);
    // The structure's pointers lead into the same buffer, so the buffer must be neither resized
    // nor freed before Encode has read it.
    auto* info = reinterpret_cast<PCERT_PUBLIC_KEY_INFO>(buffer.data());
    Win32::ThrowLastErrorIf(CryptExportPublicKeyInfo(provider_.get(), spec, X509_ASN_ENCODING, info, &size) == FALSE,
                            "CryptExportPublicKeyInfo");
    return Encode(X509_PUBLIC_KEY_INFO, *info);
}

std::unique_ptr<CryptoApiCertificate> MakeCertificate(const TestContainer& issuer,
                                                      const std::vector<std::uint8_t>& subjectPublicKeyInfo) {
    DWORD infoSize = 0;
    Win32::ThrowLastErrorIf(CryptDecodeObjectEx(X509_ASN_ENCODING, X509_PUBLIC_KEY_INFO, subjectPublicKeyInfo.data(),
                                                static_cast<DWORD>(subjectPublicKeyInfo.size()), 0, nullptr, nullptr,
                                                &infoSize) == FALSE,
                            "CryptDecodeObjectEx");
    // This buffer holds the decoded structure and the data it points to. The copy into
    // info.SubjectPublicKeyInfo is shallow, so the buffer has to outlive both signing calls.
    std::vector<std::uint8_t> infoBuffer(infoSize);
    Win32::ThrowLastErrorIf(CryptDecodeObjectEx(X509_ASN_ENCODING, X509_PUBLIC_KEY_INFO, subjectPublicKeyInfo.data(),
                                                static_cast<DWORD>(subjectPublicKeyInfo.size()), 0, nullptr,
                                                infoBuffer.data(), &infoSize) == FALSE,
                            "CryptDecodeObjectEx");

    std::vector<std::uint8_t> name(256);
    // Goes in as the capacity and comes back as the encoded length. The vector keeps its 256
    // bytes, so the issuer blob must take its length from here.
    DWORD nameSize = static_cast<DWORD>(name.size());
    Win32::ThrowLastErrorIf(CertStrToNameW(X509_ASN_ENCODING, L"CN=Teste de assinatura", CERT_X500_NAME_STR, nullptr,
                                           name.data(), &nameSize, nullptr) == FALSE,
                            "CertStrToNameW");
    // CryptoAPI integers start with the least significant byte, so this is serial number 0x030201.
    // It is the same for each certificate made here, as is the issuer name, so the two together
    // don't tell them apart.
    BYTE serial[] = {0x01, 0x02, 0x03};
    CRYPT_ALGORITHM_IDENTIFIER signatureAlgorithm{};
    signatureAlgorithm.pszObjId = const_cast<LPSTR>(szOID_RSA_SHA256RSA);

    CERT_INFO info{};
    info.dwVersion = CERT_V3;
    info.SerialNumber = {sizeof serial, serial};
    info.SignatureAlgorithm = signatureAlgorithm;
    info.Issuer = {nameSize, name.data()};
    // Issuer and subject names are equal even when the subject's key isn't the issuer's; the
    // certificate is truly self-signed only if the container's own PublicKeyInfo was passed in.
    info.Subject = info.Issuer;
    SYSTEMTIME now{};
    GetSystemTime(&now);
    SystemTimeToFileTime(&now, &info.NotBefore);
    now.wYear = static_cast<WORD>(now.wYear + 1);
    SystemTimeToFileTime(&now, &info.NotAfter);
    info.SubjectPublicKeyInfo = *reinterpret_cast<PCERT_PUBLIC_KEY_INFO>(infoBuffer.data());

    const DWORD spec = issuer.KeySpec() == AT_SIGNATURE ? AT_SIGNATURE : AT_KEYEXCHANGE;
    DWORD size = 0;
    Win32::ThrowLastErrorIf(CryptSignAndEncodeCertificate(issuer.Provider(), spec, X509_ASN_ENCODING,
                                                          X509_CERT_TO_BE_SIGNED, &info, &signatureAlgorithm, nullptr,
                                                          nullptr, &size) == FALSE,
                            "CryptSignAndEncodeCertificate");
    std::vector<std::uint8_t> der(size);
    Win32::ThrowLastErrorIf(CryptSignAndEncodeCertificate(issuer.Provider(), spec, X509_ASN_ENCODING,
                                                          X509_CERT_TO_BE_SIGNED, &info, &signatureAlgorithm, nullptr,
                                                          der.data(), &size) == FALSE,
                            "CryptSignAndEncodeCertificate");
    der.resize(size);
    auto certificate = CryptoApiCertificate::FromDer(der);
    // A null result becomes an exception, so callers may use the returned pointer unchecked.
    Win32::ThrowLastErrorIf(certificate == nullptr, "CertCreateCertificateContext");
    return certificate;
}

std::vector<std::uint8_t> EcdsaPublicKeyInfo() {
    BYTE curve[] = {0x06, 0x08, 0x2A, 0x86, 0x48, 0xCE, 0x3D, 0x03, 0x01, 0x07};
    // An uncompressed P-256 point takes 65 bytes: the marker 0x04, then two coordinates of 32
    // bytes each. The coordinates are mere filler.
    std::vector<BYTE> point(65, 0x11);
    point[0] = 0x04;
    CERT_PUBLIC_KEY_INFO info{};
    info.Algorithm.pszObjId = const_cast<LPSTR>(szOID_ECC_PUBLIC_KEY);
    info.Algorithm.Parameters = {sizeof curve, curve};
    // The last value is the number of unused bits in the bit string; whole bytes leave none.
    info.PublicKey = {static_cast<DWORD>(point.size()), point.data(), 0};
    return Encode(X509_PUBLIC_KEY_INFO, info);
}

std::unique_ptr<CngRsaKey> ImportEphemeralCngKey(ULONG bits) {
    return ImportCngKey(bits, BCRYPT_RSAPRIVATE_BLOB);
}

std::unique_ptr<CngRsaKey> ImportPublicOnlyCngKey(ULONG bits) {
    return ImportCngKey(bits, BCRYPT_RSAPUBLIC_BLOB);
}

// Only the public half is exported, so this works for keys from both import functions. The result
// lacks the algorithm wrapper of a SubjectPublicKeyInfo and so can't be passed to MakeCertificate.
std::vector<std::uint8_t> CngRsaPublicKey(NCRYPT_KEY_HANDLE key) {
    DWORD size = 0;
    Win32::ThrowIfFailed(NCryptExportKey(key, 0, BCRYPT_RSAPUBLIC_BLOB, nullptr, nullptr, 0, &size, 0),
                         "NCryptExportKey");
    std::vector<std::uint8_t> blob(size);
    Win32::ThrowIfFailed(NCryptExportKey(key, 0, BCRYPT_RSAPUBLIC_BLOB, nullptr, blob.data(), size, &size, 0),
                         "NCryptExportKey");
    DWORD encodedSize = 0;
    // No blob length is passed: the encoder reads the sizes from the blob's own header.
    Win32::ThrowLastErrorIf(CryptEncodeObjectEx(X509_ASN_ENCODING, CNG_RSA_PUBLIC_KEY_BLOB, blob.data(), 0, nullptr,
                                                nullptr, &encodedSize) == FALSE,
                            "CryptEncodeObjectEx");
    std::vector<std::uint8_t> encoded(encodedSize);
    Win32::ThrowLastErrorIf(CryptEncodeObjectEx(X509_ASN_ENCODING, CNG_RSA_PUBLIC_KEY_BLOB, blob.data(), 0, nullptr,
                                                encoded.data(), &encodedSize) == FALSE,
                            "CryptEncodeObjectEx");
    encoded.resize(encodedSize);
    return encoded;
}

} // namespace Korvane::Pallox::Platform::Windows::Testing
