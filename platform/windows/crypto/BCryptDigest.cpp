/*
 * Computes digests and HMACs with two CNG providers for the same algorithm, both opened in the
 * constructor and closed in the destructor. The sizes are fixed there as well, and Hash and Hmac
 * then run one-shot BCryptHash calls that carry nothing over from one call to the next.
 */
#include "platform/windows/crypto/BCryptDigest.h"

#include <stdexcept>

namespace Korvane::Pallox::Platform::Windows {
namespace {

void Check(NTSTATUS status, const char* what) {
    if (!BCRYPT_SUCCESS(status)) {
        throw std::runtime_error(what);
    }
}

const wchar_t* AlgorithmName(Pkcs12MacDigest digest) {
    switch (digest) {
    case Pkcs12MacDigest::Sha1:
        return BCRYPT_SHA1_ALGORITHM;
    case Pkcs12MacDigest::Sha256:
        return BCRYPT_SHA256_ALGORITHM;
    case Pkcs12MacDigest::Sha384:
        return BCRYPT_SHA384_ALGORITHM;
    case Pkcs12MacDigest::Sha512:
        return BCRYPT_SHA512_ALGORITHM;
    case Pkcs12MacDigest::Unsupported:
        break;
    }
    // Unsupported leaves the switch to get here. The constructor asks for the name before it opens
    // a provider, so this throw leaves nothing to close.
    throw std::invalid_argument("unsupported MAC digest algorithm");
}

} // namespace

BCryptDigest::BCryptDigest(Pkcs12MacDigest digest) {
    const wchar_t* name = AlgorithmName(digest);
    const bool wideBlocks = digest == Pkcs12MacDigest::Sha384 || digest == Pkcs12MacDigest::Sha512;
    // The HMAC block size in bytes: 128 for SHA-384 and SHA-512, 64 for SHA-1 and SHA-256.
    blockSize_ = wideBlocks ? 128 : 64;
    Check(BCryptOpenAlgorithmProvider(&hash_, name, nullptr, 0), "the digest is not available");
    // A destructor does not run when its constructor throws, so each failure from here on closes
    // by hand what is already open: first the hash provider, later both.
    if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&hmac_, name, nullptr, BCRYPT_ALG_HANDLE_HMAC_FLAG))) {
        BCryptCloseAlgorithmProvider(hash_, 0);
        throw std::runtime_error("the HMAC is not available");
    }
    DWORD length = 0;
    ULONG written = 0;
    if (!BCRYPT_SUCCESS(BCryptGetProperty(hash_, BCRYPT_HASH_LENGTH, reinterpret_cast<PUCHAR>(&length), sizeof(length),
                                          &written, 0))) {
        BCryptCloseAlgorithmProvider(hmac_, 0);
        BCryptCloseAlgorithmProvider(hash_, 0);
        throw std::runtime_error("the digest length is not available");
    }
    outputSize_ = length;
}

BCryptDigest::~BCryptDigest() {
    BCryptCloseAlgorithmProvider(hmac_, 0);
    BCryptCloseAlgorithmProvider(hash_, 0);
}

void BCryptDigest::Hash(std::span<const std::uint8_t> input, std::span<std::uint8_t> output) const {
    // CNG takes the length from the caller's span, which is meant to hold exactly OutputSize()
    // bytes. The null and zero say that there is no key.
    Check(BCryptHash(hash_, nullptr, 0, const_cast<PUCHAR>(input.data()), static_cast<ULONG>(input.size()),
                     output.data(), static_cast<ULONG>(output.size())),
          "hashing failed");
}

void BCryptDigest::Hmac(std::span<const std::uint8_t> key, std::span<const std::uint8_t> input,
                        std::span<std::uint8_t> output) const {
    // A key is accepted here because hmac_ was opened with the HMAC flag; hash_ would not do.
    Check(BCryptHash(hmac_, const_cast<PUCHAR>(key.data()), static_cast<ULONG>(key.size()),
                     const_cast<PUCHAR>(input.data()), static_cast<ULONG>(input.size()), output.data(),
                     static_cast<ULONG>(output.size())),
          "HMAC failed");
}

} // namespace Korvane::Pallox::Platform::Windows
