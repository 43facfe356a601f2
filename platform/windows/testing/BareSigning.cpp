/*
 * Signs a ready SHA-256 hash and verifies the result at once, through CNG or through CryptoAPI.
 * The caller keeps ownership of the keys and the provider, and the first failed step ends the
 * process.
 */
#include "platform/windows/testing/BareSigning.h"

#include <cstdio>
#include <cstdlib>

namespace Korvane::Pallox::Platform::Windows::Testing {

void RequireStep(bool succeeded, const char* what) {
    if (!succeeded) {
        std::fprintf(stderr, "korvane-pallox: benchmark step failed: %s (%lu)\n", what, GetLastError());
        // No destructors of the callers' locals run here, so open hash handles are left to the end
        // of the process.
        std::exit(1);
    }
}

void BareCngSignAndVerify(NCRYPT_KEY_HANDLE key, std::span<const std::uint8_t, 32> hash) {
    BCRYPT_PKCS1_PADDING_INFO padding = {BCRYPT_SHA256_ALGORITHM};
    // Room for an RSA key of up to 4096 bits (4096 / 8 = 512); a longer key fails the signing
    // step.
    BYTE signature[512];
    DWORD size = 0;
    auto* bytes = const_cast<PBYTE>(hash.data());
    RequireStep(NCryptSignHash(key, &padding, bytes, 32, signature, sizeof signature, &size, BCRYPT_PAD_PKCS1) == 0,
                "NCryptSignHash");
    // Takes the length the signing call wrote, such as 256 for a 2048-bit key, not the buffer's.
    RequireStep(NCryptVerifySignature(key, &padding, bytes, 32, signature, size, BCRYPT_PAD_PKCS1) == 0,
                "NCryptVerifySignature");
}

void BareCryptoApiSignAndVerify(HCRYPTPROV provider, DWORD keySpec, HCRYPTKEY publicKey,
                                std::span<const std::uint8_t, 32> hash) {
    Win32::UniqueCryptHash signHash;
    RequireStep(CryptCreateHash(provider, CALG_SHA_256, 0, 0, signHash.put()) != FALSE, "CryptCreateHash");
    // Sets the finished hash value directly, so no data is hashed; the algorithm implies the 32
    // bytes read.
    RequireStep(CryptSetHashParam(signHash.get(), HP_HASHVAL, hash.data(), 0) != FALSE, "CryptSetHashParam");
    BYTE signature[512];
    // Capacity on the way in, signature length on the way out.
    DWORD size = sizeof signature;
    RequireStep(CryptSignHashW(signHash.get(), keySpec, nullptr, 0, signature, &size) != FALSE, "CryptSignHash");
    Win32::UniqueCryptHash verifyHash;
    RequireStep(CryptCreateHash(provider, CALG_SHA_256, 0, 0, verifyHash.put()) != FALSE, "CryptCreateHash");
    RequireStep(CryptSetHashParam(verifyHash.get(), HP_HASHVAL, hash.data(), 0) != FALSE, "CryptSetHashParam");
    RequireStep(CryptVerifySignatureW(verifyHash.get(), signature, size, publicKey, nullptr, 0) != FALSE,
                "CryptVerifySignature");
}

} // namespace Korvane::Pallox::Platform::Windows::Testing
