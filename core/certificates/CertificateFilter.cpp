#include "core/certificates/CertificateFilter.h"

#include "core/certificates/KeyAssociation.h"
#include "core/protocol/ArgumentErrors.h"
#include "core/signing/TextSafety.h"

#include <algorithm>
#include <bcrypt.h>
#include <cstring>
#include <cwctype>
#include <stdexcept>
#include <string>

namespace Korvane::Pallox::Core::Certificates {
namespace {

// FILETIME counts 100-nanosecond ticks from 1601-01-01 UTC; the system clock counts from 1970.
constexpr std::int64_t FileTimeTicksAt1970 = 116'444'736'000'000'000;

FILETIME ToFileTime(std::chrono::system_clock::time_point moment) {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    const auto ticks = std::chrono::floor<Ticks>(moment.time_since_epoch()).count() + FileTimeTicksAt1970;
    const auto value = static_cast<std::uint64_t>(ticks);
    return FILETIME{static_cast<DWORD>(value & 0xFFFFFFFFU), static_cast<DWORD>(value >> 32U)};
}

bool IsRsa(const CERT_INFO& info) {
    const auto& publicKey = info.SubjectPublicKeyInfo;
    if (publicKey.Algorithm.pszObjId == nullptr || std::strcmp(publicKey.Algorithm.pszObjId, szOID_RSA_RSA) != 0) {
        return false;
    }
    BCRYPT_KEY_HANDLE key = nullptr;
    if (CryptImportPublicKeyInfoEx2(X509_ASN_ENCODING, const_cast<CERT_PUBLIC_KEY_INFO*>(&publicKey), 0, nullptr,
                                    &key) == FALSE) {
        return false;
    }
    BCryptDestroyKey(key);
    return true;
}

bool IsValidAt(const CERT_INFO& info, const FILETIME& moment) {
    return CompareFileTime(&moment, &info.NotBefore) >= 0 && CompareFileTime(&moment, &info.NotAfter) <= 0;
}

// Without the extension any use is allowed; with it, the non-repudiation bit must be set.
bool KeyUsageAllowsNonRepudiation(const CERT_INFO& info) {
    const CERT_EXTENSION* extension = CertFindExtension(szOID_KEY_USAGE, info.cExtension, info.rgExtension);
    if (extension == nullptr) {
        return true;
    }
    CRYPT_BIT_BLOB* usage = nullptr;
    DWORD size = 0;
    if (CryptDecodeObjectEx(X509_ASN_ENCODING, X509_KEY_USAGE, extension->Value.pbData, extension->Value.cbData,
                            CRYPT_DECODE_ALLOC_FLAG, nullptr, &usage, &size) == FALSE) {
        throw std::runtime_error("unreadable key-usage extension");
    }
    const bool allowed = usage->cbData > 0 && (usage->pbData[0] & CERT_NON_REPUDIATION_KEY_USAGE) != 0;
    LocalFree(usage);
    return allowed;
}

std::wstring NameString(PCCERT_CONTEXT certificate, DWORD type, DWORD flags, void* typeParameter) {
    const DWORD size = CertGetNameStringW(certificate, type, flags, typeParameter, nullptr, 0);
    std::wstring name(size, L'\0');
    CertGetNameStringW(certificate, type, flags, typeParameter, name.data(), size);
    name.resize(size > 0 ? size - 1 : 0);
    return name;
}

bool IsBlank(const std::wstring& text) {
    return std::ranges::all_of(text, [](wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; });
}

Protocol::Text DisplayName(const Certificate& certificate, DWORD flags) {
    if (!certificate) {
        throw Protocol::ArgumentNullException("certificate");
    }
    std::wstring name = NameString(certificate.Get(), CERT_NAME_SIMPLE_DISPLAY_TYPE, flags, nullptr);
    if (IsBlank(name)) {
        DWORD stringType = CERT_X500_NAME_STR | CERT_NAME_STR_REVERSE_FLAG;
        name = NameString(certificate.Get(), CERT_NAME_RDN_TYPE, flags, &stringType);
    }
    return Signing::TextSafety::Sanitize(Protocol::Text(name.begin(), name.end()));
}

} // namespace

CertificateRejection CertificateFilter::Evaluate(const Certificate& certificate,
                                                 std::chrono::system_clock::time_point now) {
    if (!certificate) {
        throw Protocol::ArgumentNullException("certificate");
    }
    try {
        const CERT_INFO& info = *certificate.Get()->pCertInfo;
        if (!HasAssociatedPrivateKey(certificate.Get())) {
            return CertificateRejection::NoPrivateKey;
        }
        if (!IsRsa(info)) {
            return CertificateRejection::NotRsa;
        }
        if (!IsValidAt(info, ToFileTime(now))) {
            return CertificateRejection::NotValidNow;
        }
        if (!KeyUsageAllowsNonRepudiation(info)) {
            return CertificateRejection::KeyUsageWithoutNonRepudiation;
        }
        return CertificateRejection::None;
    } catch (const std::exception&) {
        return CertificateRejection::Unreadable;
    }
}

Protocol::Text CertificateFilter::SubjectDisplayName(const Certificate& certificate) {
    return DisplayName(certificate, 0);
}

Protocol::Text CertificateFilter::IssuerDisplayName(const Certificate& certificate) {
    return DisplayName(certificate, CERT_NAME_ISSUER_FLAG);
}

} // namespace Korvane::Pallox::Core::Certificates
