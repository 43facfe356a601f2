/*
 * Answers questions about one certificate by reading its platform context anew on each call, with
 * no decoded copies kept. The name getters share one helper that measures first and fetches
 * second. The recorded key association gates both private-key methods: a mismatched key is
 * reported as absent and is not opened. Failures of hashing, property reads and extension decoding
 * throw, while unreadable DER gives null and a missing key usage extension gives an empty
 * optional.
 */
#include "platform/windows/crypto/CryptoApiCertificate.h"

#include "platform/win32/Crypt32Methods.h"
#include "platform/win32/PlatformErrors.h"
#include "platform/windows/crypto/CertificatePrivateKey.h"
#include "platform/windows/crypto/KeyAssociation.h"

#include <cstring>
#include <string>

namespace Korvane::Pallox::Platform::Windows {
namespace {

using Core::Certificates::CertificateName;

// FILETIME counts 100-nanosecond ticks from 1601-01-01 UTC, as the certificate's time does.
Core::Certificates::CertificateTime FromFileTime(const FILETIME& time) {
    // The high half is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined. A high half of 1 and a low half of 5 give 4294967301 ticks.
    const auto ticks =
        static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32U) | time.dwLowDateTime);
    return Core::Certificates::CertificateTime::FromTicksSince1601(ticks);
}

DWORD NameFlags(CertificateName name) noexcept {
    return name == CertificateName::Issuer ? CERT_NAME_ISSUER_FLAG : 0;
}

Core::Base::Text NameString(PCCERT_CONTEXT certificate, DWORD type, DWORD flags, void* typeParameter) {
    const DWORD size = Win32::Crypt32Methods::CertGetNameStringW(certificate, type, flags, typeParameter, nullptr, 0);
    std::wstring name(size, L'\0');
    Win32::Crypt32Methods::CertGetNameStringW(certificate, type, flags, typeParameter, name.data(), size);
    // The count includes the terminator, which must not reach the text: a three-letter name is
    // counted as 4 and cut to 3. A name the certificate lacks is counted as 1 and becomes empty
    // text.
    name.resize(size > 0 ? size - 1 : 0);
    return {name.begin(), name.end()};
}

} // namespace

std::unique_ptr<CryptoApiCertificate> CryptoApiCertificate::Duplicate(PCCERT_CONTEXT context) {
    return std::make_unique<CryptoApiCertificate>(
        Win32::UniqueCertContext(Win32::Crypt32Methods::CertDuplicateCertificateContext(context)));
}

std::unique_ptr<CryptoApiCertificate> CryptoApiCertificate::FromDer(std::span<const std::uint8_t> der) {
    Win32::UniqueCertContext context(Win32::Crypt32Methods::CertCreateCertificateContext(
        X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, der.data(), static_cast<DWORD>(der.size())));
    if (!context) {
        return nullptr;
    }
    return std::make_unique<CryptoApiCertificate>(std::move(context));
}

// The view points into the context's own memory, so it must not be used after this object is gone.
std::span<const std::uint8_t> CryptoApiCertificate::RawData() const noexcept {
    return {context_.get()->pbCertEncoded, context_.get()->cbCertEncoded};
}

std::array<std::uint8_t, 32> CryptoApiCertificate::Sha256Thumbprint() const {
    std::array<std::uint8_t, 32> digest{};
    // Goes in as the buffer's capacity and comes back as the digest's length.
    DWORD size = digest.size();
    const auto der = RawData();
    Win32::ThrowLastErrorIf(Win32::Crypt32Methods::CryptHashCertificate2(BCRYPT_SHA256_ALGORITHM, 0, nullptr,
                                                                         der.data(), static_cast<DWORD>(der.size()),
                                                                         digest.data(), &size) == FALSE,
                            "CryptHashCertificate2");
    return digest;
}

std::array<std::uint8_t, 20> CryptoApiCertificate::Sha1Thumbprint() const {
    std::array<std::uint8_t, 20> digest{};
    DWORD size = digest.size();
    Win32::ThrowLastErrorIf(Win32::Crypt32Methods::CertGetCertificateContextProperty(
                                context_.get(), CERT_SHA1_HASH_PROP_ID, digest.data(), &size) == FALSE,
                            "CertGetCertificateContextProperty");
    return digest;
}

Core::Base::Text CryptoApiCertificate::SubjectEmailName() const {
    return NameString(context_.get(), CERT_NAME_EMAIL_TYPE, 0, nullptr);
}

Core::Base::Text CryptoApiCertificate::SimpleName(CertificateName name) const {
    return NameString(context_.get(), CERT_NAME_SIMPLE_DISPLAY_TYPE, NameFlags(name), nullptr);
}

Core::Base::Text CryptoApiCertificate::DistinguishedName(CertificateName name) const {
    // The reverse flag puts the last encoded part first, so a name encoded as C, O, CN reads CN,
    // O, C. A local variable is enough, since NameString uses the pointer only during its two
    // calls.
    DWORD stringType = CERT_X500_NAME_STR | CERT_NAME_STR_REVERSE_FLAG;
    return NameString(context_.get(), CERT_NAME_RDN_TYPE, NameFlags(name), &stringType);
}

Core::Certificates::CertificateValidity CryptoApiCertificate::Validity() const {
    const CERT_INFO& info = *context_.get()->pCertInfo;
    return {FromFileTime(info.NotBefore), FromFileTime(info.NotAfter)};
}

std::optional<std::uint8_t> CryptoApiCertificate::KeyUsageBits() const {
    const CERT_INFO& info = *context_.get()->pCertInfo;
    const CERT_EXTENSION* extension =
        Win32::Crypt32Methods::CertFindExtension(szOID_KEY_USAGE, info.cExtension, info.rgExtension);
    // A missing extension and an empty one are different answers: the first gives no value, the
    // second gives zero.
    if (extension == nullptr) {
        return std::nullopt;
    }
    // The decoder allocates the blob itself because of CRYPT_DECODE_ALLOC_FLAG, and such memory
    // has to be released with LocalFree, hence this owner.
    Win32::UniqueLocalMemory<CRYPT_BIT_BLOB> usage;
    DWORD size = 0;
    Win32::ThrowLastErrorIf(Win32::Crypt32Methods::CryptDecodeObjectEx(
                                X509_ASN_ENCODING, X509_KEY_USAGE, extension->Value.pbData, extension->Value.cbData,
                                CRYPT_DECODE_ALLOC_FLAG, nullptr, usage.put(), &size) == FALSE,
                            "CryptDecodeObjectEx");
    // Usage bits count from the top of the first byte, so digitalSignature with nonRepudiation
    // gives 0xC0. An empty bit string has no byte to read.
    return usage.get()->cbData > 0 ? usage.get()->pbData[0] : std::uint8_t{0};
}

bool CryptoApiCertificate::HasAssociatedPrivateKey() const {
    // The namespace qualifier is needed because this member's name hides the free function of the
    // same name.
    return association_ == KeyAssociation::AsRecorded && Windows::HasAssociatedPrivateKey(context_.get());
}

bool CryptoApiCertificate::HasRsaPublicKey() const {
    const auto& publicKey = context_.get()->pCertInfo->SubjectPublicKeyInfo;
    if (publicKey.Algorithm.pszObjId == nullptr || std::strcmp(publicKey.Algorithm.pszObjId, szOID_RSA_RSA) != 0) {
        return false;
    }
    Win32::UniqueBCryptKey key;
    // The algorithm identifier alone does not show that the key can be decoded, so it is imported
    // as well. The imported key is dropped on return.
    return Win32::Crypt32Methods::CryptImportPublicKeyInfoEx2(
               X509_ASN_ENCODING, const_cast<CERT_PUBLIC_KEY_INFO*>(&publicKey), 0, nullptr, key.put()) != FALSE;
}

std::unique_ptr<Core::Certificates::IPrivateKey>
CryptoApiCertificate::OpenRsaPrivateKey(Core::Certificates::KeyPromptWindow promptWindow) const {
    // Without this check the key attached during import would make signatures that this
    // certificate's public key cannot verify.
    if (association_ == KeyAssociation::Mismatched) {
        return nullptr;
    }
    return OpenCertificatePrivateKey(context_.get(), reinterpret_cast<HWND>(promptWindow.Handle));
}

} // namespace Korvane::Pallox::Platform::Windows
