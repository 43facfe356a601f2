/*
 * Answers certificate queries from two views of one certificate: the parsed OpenSSL object, which
 * gives names, validity, extensions and public key, and the encoded bytes, which give the
 * thumbprints. The private key sits in a shared slot that is looked at on each opening, so a key
 * marked as gone after the certificate was made is noticed then. Bytes that cannot be parsed give
 * null from FromDer, while a field that turns out unreadable later mostly raises a runtime_error
 * from the query that needs it.
 */
#include "core/certificates/testing/OpenSslCertificate.h"

#include "core/certificates/CryptographicException.h"
#include "core/certificates/testing/OpenSslRsaKey.h"

#include <chrono>
#include <ctime>
#include <openssl/sha.h>
#include <openssl/x509v3.h>
#include <stdexcept>
#include <string>

namespace Korvane::Pallox::Core::Certificates::Testing {
namespace {

// NTE_BAD_KEYSET: the key the certificate names is no longer there.
constexpr std::int32_t KeysetMissing = static_cast<std::int32_t>(0x80090016U);

// The returned name belongs to the certificate: callers must not free it or use it after the
// certificate is gone.
X509_NAME* NameOf(X509* certificate, CertificateName name) {
    return name == CertificateName::Issuer ? X509_get_issuer_name(certificate) : X509_get_subject_name(certificate);
}

Base::Text EntryText(const X509_NAME_ENTRY* entry) {
    unsigned char* utf8 = nullptr;
    // Converts from whichever string type the attribute has and allocates the result, so the text
    // is copied out before the buffer is freed. A negative length means that the conversion
    // failed.
    const int length = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(entry));
    if (length < 0) {
        throw std::runtime_error("unreadable name attribute");
    }
    std::string text(reinterpret_cast<const char*>(utf8), static_cast<std::size_t>(length));
    OPENSSL_free(utf8);
    return Base::Utf16FromUtf8(text);
}

// The attribute names the platform writes in a distinguished name.
std::string AttributeName(int nid) {
    // S and E differ from OpenSSL's short names, which are ST and emailAddress. Types not listed
    // take OpenSSL's name, such as DC for a domain component.
    switch (nid) {
    case NID_commonName:
        return "CN";
    case NID_organizationName:
        return "O";
    case NID_organizationalUnitName:
        return "OU";
    case NID_countryName:
        return "C";
    case NID_localityName:
        return "L";
    case NID_stateOrProvinceName:
        return "S";
    case NID_pkcs9_emailAddress:
        return "E";
    default:
        return OBJ_nid2sn(nid);
    }
}

// As the platform quotes a value: when it has a character that would end or split it, or blanks at
// either end.
Base::Text Quoted(const Base::Text& value) {
    // The emptiness test guards front() and back(), which are undefined on an empty string; an
    // empty value stays unquoted.
    const bool needsQuotes = value.find_first_of(u",+=\"\n<>#;") != Base::Text::npos ||
                             (!value.empty() && (value.front() == u' ' || value.back() == u' '));
    if (!needsQuotes) {
        return value;
    }
    Base::Text quoted = u"\"";
    for (const char16_t unit : value) {
        quoted += unit;
        // A quote inside the value is doubled, so a "b" c becomes "a ""b"" c".
        if (unit == u'"') {
            quoted += u'"';
        }
    }
    return quoted + u"\"";
}

// Built from the calendar fields, never through the system clock, whose nanoseconds do not reach every year
// a certificate can carry.
CertificateTime TimeOf(const ASN1_TIME* time) {
    std::tm parts{};
    if (ASN1_TIME_to_tm(time, &parts) != 1) {
        throw std::runtime_error("unreadable validity");
    }
    // The tm fields count years from 1900 and months from 0: March 2024 arrives as 124 and 2.
    const std::chrono::year_month_day day{std::chrono::year(parts.tm_year + 1900),
                                          std::chrono::month(static_cast<unsigned>(parts.tm_mon + 1)),
                                          std::chrono::day(static_cast<unsigned>(parts.tm_mday))};
    return std::chrono::sys_days(day) + std::chrono::hours(parts.tm_hour) + std::chrono::minutes(parts.tm_min) +
           std::chrono::seconds(parts.tm_sec);
}

} // namespace

OpenSslCertificate::OpenSslCertificate(X509Ptr certificate, std::shared_ptr<const KeySlot> key)
    : certificate_(std::move(certificate)), key_(std::move(key)) {
    // Has to start as null: that makes i2d_X509 allocate the buffer, where any other value would
    // be taken as the place to write to.
    unsigned char* der = nullptr;
    const int length = i2d_X509(certificate_.get(), &der);
    if (length < 0) {
        throw std::runtime_error("the certificate cannot be encoded");
    }
    der_.assign(der, der + length);
    OPENSSL_free(der);
}

std::unique_ptr<OpenSslCertificate> OpenSslCertificate::FromDer(std::span<const std::uint8_t> der,
                                                                std::shared_ptr<const KeySlot> key) {
    // The parser advances the pointer it is given, so it gets a copy.
    const unsigned char* next = der.data();
    X509Ptr certificate(d2i_X509(nullptr, &next, static_cast<long>(der.size())));
    if (!certificate) {
        return nullptr;
    }
    auto result = std::make_unique<OpenSslCertificate>(std::move(certificate), std::move(key));
    // The bytes as given, which the platform keeps even where they differ from a fresh encoding.
    result->der_.assign(der.begin(), der.end());
    return result;
}

std::array<std::uint8_t, 32> OpenSslCertificate::Sha256Thumbprint() const {
    std::array<std::uint8_t, 32> digest{};
    SHA256(der_.data(), der_.size(), digest.data());
    return digest;
}

std::array<std::uint8_t, 20> OpenSslCertificate::Sha1Thumbprint() const {
    std::array<std::uint8_t, 20> digest{};
    SHA1(der_.data(), der_.size(), digest.data());
    return digest;
}

Base::Text OpenSslCertificate::SubjectEmailName() const {
    // Null when the extension is absent or cannot be decoded; both lead to the subject's e-mail
    // attribute below. Otherwise the list is a fresh object that this method has to free.
    auto* alternativeNames =
        static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(certificate_.get(), NID_subject_alt_name, nullptr, nullptr));
    Base::Text email;
    for (int index = 0; alternativeNames != nullptr && index < sk_GENERAL_NAME_num(alternativeNames); ++index) {
        const GENERAL_NAME* name = sk_GENERAL_NAME_value(alternativeNames, index);
        if (name->type == GEN_EMAIL) {
            const auto* bytes = ASN1_STRING_get0_data(name->d.rfc822Name);
            email = Base::Utf16FromUtf8(std::string(reinterpret_cast<const char*>(bytes),
                                                    static_cast<std::size_t>(ASN1_STRING_length(name->d.rfc822Name))));
            // The first e-mail entry decides. If it is empty, the subject is consulted as well.
            break;
        }
    }
    GENERAL_NAMES_free(alternativeNames);
    if (!email.empty()) {
        return email;
    }
    const X509_NAME* subject = X509_get_subject_name(certificate_.get());
    const int index = X509_NAME_get_index_by_NID(subject, NID_pkcs9_emailAddress, -1);
    return index >= 0 ? EntryText(X509_NAME_get_entry(subject, index)) : Base::Text{};
}

Base::Text OpenSslCertificate::SimpleName(CertificateName name) const {
    const X509_NAME* names = NameOf(certificate_.get(), name);
    // The order of this list is the preference, whatever the order in the name: with O=Example and
    // OU=Tests the result is Tests. A name with none of the four gives an empty text.
    for (const int nid : {NID_commonName, NID_organizationalUnitName, NID_organizationName, NID_pkcs9_emailAddress}) {
        const int index = X509_NAME_get_index_by_NID(names, nid, -1);
        if (index >= 0) {
            return EntryText(X509_NAME_get_entry(names, index));
        }
    }
    return {};
}

Base::Text OpenSslCertificate::DistinguishedName(CertificateName name) const {
    const X509_NAME* names = NameOf(certificate_.get(), name);
    Base::Text text;
    // Walks from the last attribute to the first, so a name encoded as C, O, CN reads CN=...,
    // O=..., C=...
    for (int index = X509_NAME_entry_count(names) - 1; index >= 0; --index) {
        const X509_NAME_ENTRY* entry = X509_NAME_get_entry(names, index);
        if (!text.empty()) {
            text += u", ";
        }
        text += Base::Utf16FromUtf8(AttributeName(OBJ_obj2nid(X509_NAME_ENTRY_get_object(entry))) + "=");
        text += Quoted(EntryText(entry));
    }
    return text;
}

CertificateValidity OpenSslCertificate::Validity() const {
    return {TimeOf(X509_get0_notBefore(certificate_.get())), TimeOf(X509_get0_notAfter(certificate_.get()))};
}

std::optional<std::uint8_t> OpenSslCertificate::KeyUsageBits() const {
    int critical = 0;
    auto* usage =
        static_cast<ASN1_BIT_STRING*>(X509_get_ext_d2i(certificate_.get(), NID_key_usage, &critical, nullptr));
    if (usage == nullptr) {
        // OpenSSL sets critical to -1 only when the extension is absent. Other values alongside a
        // null result mean that it is repeated or cannot be decoded, which must not pass for a
        // certificate without usage limits.
        if (critical == -1) {
            return std::nullopt;
        }
        throw std::runtime_error("unreadable key-usage extension");
    }
    // Only the first byte is returned, with digitalSignature as 0x80; the ninth usage bit,
    // decipherOnly, lies in the second byte and is left out. An empty bit string gives 0, which is
    // distinct from no extension. The byte is read before the string is freed.
    const std::uint8_t first = ASN1_STRING_length(usage) > 0 ? ASN1_STRING_get0_data(usage)[0] : 0;
    ASN1_BIT_STRING_free(usage);
    return first;
}

bool OpenSslCertificate::HasRsaPublicKey() const {
    // Borrowed from the certificate, so it is not freed here; null if the public key cannot be
    // decoded.
    const EVP_PKEY* key = X509_get0_pubkey(certificate_.get());
    return key != nullptr && EVP_PKEY_get_id(key) == EVP_PKEY_RSA;
}

std::unique_ptr<IPrivateKey> OpenSslCertificate::OpenRsaPrivateKey(KeyPromptWindow /*promptWindow*/) const {
    // The order of the checks matters to callers: a certificate without a slot or with a non-RSA
    // public key gives null even if its key is gone, and only an RSA certificate whose slot has
    // lost its key throws.
    if (key_ == nullptr || !HasRsaPublicKey()) {
        return nullptr;
    }
    if (key_->Gone || key_->Key == nullptr) {
        throw CryptographicException(KeysetMissing, "Keyset does not exist");
    }
    // The slot's key is checked separately, since nothing here ties its type to that of the
    // certificate's public key.
    if (EVP_PKEY_get_id(key_->Key.get()) != EVP_PKEY_RSA) {
        return nullptr;
    }
    return std::make_unique<OpenSslRsaKey>(key_->Key);
}

} // namespace Korvane::Pallox::Core::Certificates::Testing
