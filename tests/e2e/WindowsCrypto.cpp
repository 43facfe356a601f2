/*
 * Hashes bytes, converts them to and from base64 and checks RSA signatures through CNG and
 * CryptoAPI, keeping no state between calls. The digest from Sha256 is the form
 * VerifiesWithCertificateKey expects, and FromBase64 can supply the raw signature and certificate
 * bytes. Platform failures while hashing or encoding throw, whereas undecodable text and a
 * signature that does not verify come back as ordinary results.
 */
#include "tests/e2e/WindowsCrypto.h"

#include "platform/win32/PlatformErrors.h"
#include "platform/win32/UniqueHandles.h"
#include "platform/windows/crypto/CryptoApiCertificate.h"

#include <stdexcept>

namespace Korvane::Pallox::Tests::Session {
using Platform::Win32::ThrowIfNtFailed;

Sha256Hash Sha256(std::span<const std::uint8_t> data) {
    Platform::Win32::UniqueBCryptAlgorithm algorithm;
    ThrowIfNtFailed(BCryptOpenAlgorithmProvider(algorithm.put(), BCRYPT_SHA256_ALGORITHM, nullptr, 0),
                    "BCryptOpenAlgorithmProvider");
    // Declared after the algorithm, so it is destroyed first. The null object buffer of size 0
    // leaves CNG to allocate the hash's memory.
    Platform::Win32::UniqueBCryptHash hash;
    ThrowIfNtFailed(BCryptCreateHash(algorithm.get(), hash.put(), nullptr, 0, nullptr, 0, 0), "BCryptCreateHash");
    ThrowIfNtFailed(BCryptHashData(hash.get(), const_cast<PUCHAR>(data.data()), static_cast<ULONG>(data.size()), 0),
                    "BCryptHashData");
    Sha256Hash digest{};
    ThrowIfNtFailed(BCryptFinishHash(hash.get(), digest.data(), static_cast<ULONG>(digest.size()), 0),
                    "BCryptFinishHash");
    return digest;
}

std::string Base64(std::span<const std::uint8_t> bytes) {
    constexpr DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
    DWORD length = 0;
    if (CryptBinaryToStringA(bytes.data(), static_cast<DWORD>(bytes.size()), flags, nullptr, &length) == FALSE) {
        throw std::runtime_error("CryptBinaryToStringA failed");
    }
    // The first call counts the terminating NUL and the second does not, so the resize below drops
    // it: 32 bytes report 45, then 44 characters.
    std::string text(length, '\0');
    if (CryptBinaryToStringA(bytes.data(), static_cast<DWORD>(bytes.size()), flags, text.data(), &length) == FALSE) {
        throw std::runtime_error("CryptBinaryToStringA failed");
    }
    text.resize(length);
    return text;
}

std::optional<std::vector<std::uint8_t>> FromBase64(const std::string& text) {
    DWORD length = 0;
    if (CryptStringToBinaryA(text.c_str(), static_cast<DWORD>(text.size()), CRYPT_STRING_BASE64, nullptr, &length,
                             nullptr, nullptr) == FALSE) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(length);
    if (CryptStringToBinaryA(text.c_str(), static_cast<DWORD>(text.size()), CRYPT_STRING_BASE64, bytes.data(), &length,
                             nullptr, nullptr) == FALSE) {
        return std::nullopt;
    }
    bytes.resize(length);
    return bytes;
}

bool VerifiesWithCertificateKey(std::span<const std::uint8_t> certificateDer, const Sha256Hash& hash,
                                std::span<const std::uint8_t> signature) {
    const auto certificate = Platform::Windows::CryptoApiCertificate::FromDer(certificateDer);
    // An empty result here, like a key that cannot be imported below, counts as a failed check, so
    // false does not tell which step failed.
    if (!certificate) {
        return false;
    }
    Platform::Win32::UniqueBCryptKey key;
    if (CryptImportPublicKeyInfoEx2(X509_ASN_ENCODING, &certificate->Context()->pCertInfo->SubjectPublicKeyInfo, 0,
                                    nullptr, key.put()) == FALSE) {
        return false;
    }
    // PKCS#1 v1.5 signs the digest together with its algorithm's identifier, so the padding must
    // name the algorithm that made the hash.
    BCRYPT_PKCS1_PADDING_INFO padding{BCRYPT_SHA256_ALGORITHM};
    return BCRYPT_SUCCESS(BCryptVerifySignature(key.get(), &padding, const_cast<PUCHAR>(hash.data()),
                                                static_cast<ULONG>(hash.size()), const_cast<PUCHAR>(signature.data()),
                                                static_cast<ULONG>(signature.size()), BCRYPT_PAD_PKCS1));
}

} // namespace Korvane::Pallox::Tests::Session
