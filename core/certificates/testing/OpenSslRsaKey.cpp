/*
 * Signs and verifies SHA-256 hashes with RSA and PKCS#1 v1.5 padding. Both operations get a new,
 * fully configured context from Pkcs1Sha256, and failed calls leave through ThrowOpenSslFailure,
 * which also keeps the thread's error queue from carrying over.
 */
#include "core/certificates/testing/OpenSslRsaKey.h"

#include "core/certificates/CryptographicException.h"

#include <openssl/err.h>
#include <openssl/rsa.h>

namespace Korvane::Pallox::Core::Certificates::Testing {
namespace {

// NTE_FAIL, the platform's "internal error", stands for every OpenSSL failure.
constexpr std::int32_t Failure = static_cast<std::int32_t>(0x80090020U);

using ContextPtr = std::unique_ptr<EVP_PKEY_CTX, OpenSslFree<EVP_PKEY_CTX, &EVP_PKEY_CTX_free>>;

// init has to run first, because padding and digest are settings of a started operation. Naming
// the digest makes OpenSSL wrap the hash in the DigestInfo structure the padding scheme requires.
ContextPtr Pkcs1Sha256(EVP_PKEY* key, int (*init)(EVP_PKEY_CTX*)) {
    ContextPtr context(EVP_PKEY_CTX_new(key, nullptr));
    if (!context || init(context.get()) <= 0 || EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) <= 0 ||
        EVP_PKEY_CTX_set_signature_md(context.get(), EVP_sha256()) <= 0) {
        ThrowOpenSslFailure("EVP_PKEY_CTX");
    }
    return context;
}

} // namespace

void ThrowOpenSslFailure(const char* call) {
    char text[256] = {};
    // Takes the oldest queued error; the rest are dropped next so that they cannot colour a later
    // report.
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    ERR_clear_error();
    throw CryptographicException(Failure, std::string(call) + ": " + text);
}

std::vector<std::uint8_t> OpenSslRsaKey::SignHash(std::span<const std::uint8_t, 32> sha256Hash) const {
    const ContextPtr context = Pkcs1Sha256(key_.get(), &EVP_PKEY_sign_init);
    std::size_t size = 0;
    // A null buffer only asks for the maximum size, 256 bytes for a 2048-bit key. The second call
    // signs and sets the actual length.
    if (EVP_PKEY_sign(context.get(), nullptr, &size, sha256Hash.data(), sha256Hash.size()) <= 0) {
        ThrowOpenSslFailure("EVP_PKEY_sign");
    }
    std::vector<std::uint8_t> signature(size);
    if (EVP_PKEY_sign(context.get(), signature.data(), &size, sha256Hash.data(), sha256Hash.size()) <= 0) {
        ThrowOpenSslFailure("EVP_PKEY_sign");
    }
    signature.resize(size);
    return signature;
}

bool OpenSslRsaKey::VerifyHash(std::span<const std::uint8_t, 32> sha256Hash,
                               std::span<const std::uint8_t> signature) const {
    const ContextPtr context = Pkcs1Sha256(key_.get(), &EVP_PKEY_verify_init);
    const int verdict =
        EVP_PKEY_verify(context.get(), signature.data(), signature.size(), sha256Hash.data(), sha256Hash.size());
    // A negative result is a failed operation and throws; 0 is a signature that does not match and
    // returns false.
    if (verdict < 0) {
        ThrowOpenSslFailure("EVP_PKEY_verify");
    }
    ERR_clear_error();
    return verdict == 1;
}

} // namespace Korvane::Pallox::Core::Certificates::Testing
