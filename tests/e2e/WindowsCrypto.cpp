#include "tests/e2e/WindowsCrypto.h"

#include "core/certificates/Certificate.h"

#include <windows.h>

#include <bcrypt.h>
#include <memory>
#include <stdexcept>
#include <wincrypt.h>

namespace Korvane::Pallox::Tests::Session {
namespace {

struct AlgorithmCloser {
    void operator()(BCRYPT_ALG_HANDLE algorithm) const noexcept { BCryptCloseAlgorithmProvider(algorithm, 0); }
};
struct HashCloser {
    void operator()(BCRYPT_HASH_HANDLE hash) const noexcept { BCryptDestroyHash(hash); }
};
struct KeyCloser {
    void operator()(BCRYPT_KEY_HANDLE key) const noexcept { BCryptDestroyKey(key); }
};

void Check(NTSTATUS status, const char* what) {
    if (!BCRYPT_SUCCESS(status)) {
        throw std::runtime_error(std::string(what) + " failed with status " +
                                 std::to_string(static_cast<unsigned long>(status)));
    }
}

} // namespace

Sha256Hash Sha256(std::span<const std::uint8_t> data) {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    Check(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0), "BCryptOpenAlgorithmProvider");
    const std::unique_ptr<void, AlgorithmCloser> ownedAlgorithm(algorithm);
    BCRYPT_HASH_HANDLE hash = nullptr;
    Check(BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0), "BCryptCreateHash");
    const std::unique_ptr<void, HashCloser> ownedHash(hash);
    Check(BCryptHashData(hash, const_cast<PUCHAR>(data.data()), static_cast<ULONG>(data.size()), 0), "BCryptHashData");
    Sha256Hash digest{};
    Check(BCryptFinishHash(hash, digest.data(), static_cast<ULONG>(digest.size()), 0), "BCryptFinishHash");
    return digest;
}

std::string Base64(std::span<const std::uint8_t> bytes) {
    constexpr DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
    DWORD length = 0;
    if (CryptBinaryToStringA(bytes.data(), static_cast<DWORD>(bytes.size()), flags, nullptr, &length) == FALSE) {
        throw std::runtime_error("CryptBinaryToStringA failed");
    }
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
    const auto certificate = Core::Certificates::Certificate::FromDer(certificateDer);
    if (!certificate) {
        return false;
    }
    BCRYPT_KEY_HANDLE key = nullptr;
    if (CryptImportPublicKeyInfoEx2(X509_ASN_ENCODING, &certificate.Get()->pCertInfo->SubjectPublicKeyInfo, 0, nullptr,
                                    &key) == FALSE) {
        return false;
    }
    const std::unique_ptr<void, KeyCloser> ownedKey(key);
    BCRYPT_PKCS1_PADDING_INFO padding{BCRYPT_SHA256_ALGORITHM};
    return BCRYPT_SUCCESS(BCryptVerifySignature(key, &padding, const_cast<PUCHAR>(hash.data()),
                                                static_cast<ULONG>(hash.size()), const_cast<PUCHAR>(signature.data()),
                                                static_cast<ULONG>(signature.size()), BCRYPT_PAD_PKCS1));
}

} // namespace Korvane::Pallox::Tests::Session
