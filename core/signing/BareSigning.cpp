/*
 * Signs a given SHA-256 hash and verifies the signature with direct Windows calls, once through
 * CNG and once through the older CryptoAPI. Each call goes through RequireStep, which ends the
 * process on failure, so later steps can rely on earlier ones.
 */
#include "core/signing/BareSigning.h"

#include "core/signing/CryptoApiHandles.h"

#include <cstdio>
#include <cstdlib>

namespace Korvane::Pallox::Core::Signing::Testing {

void RequireStep(bool succeeded, const char* what) {
    if (!succeeded) {
        std::fprintf(stderr, "korvane-pallox: benchmark step failed: %s (%lu)\n", what, GetLastError());
        std::exit(1);
    }
}

void BareCngSignAndVerify(NCRYPT_KEY_HANDLE key, std::span<const std::uint8_t, 32> hash) {
    // PKCS #1 padding embeds the hash algorithm's identifier, so signing and verifying must name
    // the same one.
    BCRYPT_PKCS1_PADDING_INFO padding = {BCRYPT_SHA256_ALGORITHM};
    // Holds an RSA signature for keys up to 4096 bits.
    BYTE signature[512];
    DWORD size = 0;
    // The CNG functions take a non-const pointer, although the hash is input here.
    auto* bytes = const_cast<PBYTE>(hash.data());
    RequireStep(NCryptSignHash(key, &padding, bytes, 32, signature, sizeof signature, &size, BCRYPT_PAD_PKCS1) == 0,
                "NCryptSignHash");
    RequireStep(NCryptVerifySignature(key, &padding, bytes, 32, signature, size, BCRYPT_PAD_PKCS1) == 0,
                "NCryptVerifySignature");
}

// The public key must match the provider's private key chosen by keySpec, or the last step fails.
void BareCryptoApiSignAndVerify(HCRYPTPROV provider, DWORD keySpec, HCRYPTKEY publicKey,
                                std::span<const std::uint8_t, 32> hash) {
    CryptHash signHash;
    RequireStep(CryptCreateHash(provider, CALG_SHA_256, 0, 0, signHash.Receive()) != FALSE, "CryptCreateHash");
    // Sets the finished hash value directly, so no message data is hashed here.
    RequireStep(CryptSetHashParam(signHash.Get(), HP_HASHVAL, hash.data(), 0) != FALSE, "CryptSetHashParam");
    BYTE signature[512];
    // Capacity on the way in, actual signature length on the way out; verification needs the
    // latter.
    DWORD size = sizeof signature;
    RequireStep(CryptSignHashW(signHash.Get(), keySpec, nullptr, 0, signature, &size) != FALSE, "CryptSignHash");
    CryptHash verifyHash;
    RequireStep(CryptCreateHash(provider, CALG_SHA_256, 0, 0, verifyHash.Receive()) != FALSE, "CryptCreateHash");
    RequireStep(CryptSetHashParam(verifyHash.Get(), HP_HASHVAL, hash.data(), 0) != FALSE, "CryptSetHashParam");
    RequireStep(CryptVerifySignatureW(verifyHash.Get(), signature, size, publicKey, nullptr, 0) != FALSE,
                "CryptVerifySignature");
}

} // namespace Korvane::Pallox::Core::Signing::Testing
