/*
 * Signs with a key in a CryptoAPI container and verifies with a separately imported public key.
 * Opening settles which provider does the hashing: the original one if it is already of the AES
 * type, otherwise a second handle to the same container. Signing then loads the finished hash into
 * a hash object of that provider, which also determines the container whose key signs.
 */
#include "platform/windows/crypto/CryptoApiRsaKey.h"

#include "platform/windows/PlatformErrors.h"

#include <algorithm>
#include <string>

namespace Korvane::Pallox::Platform::Windows {

namespace {

// A failed query is not an error here. With a fallback of 0, an unknown provider type leads to
// reopening, and an unknown keyset type means the user's keyset.
DWORD ProviderDword(HCRYPTPROV provider, DWORD parameter, DWORD fallback) {
    DWORD value = 0;
    DWORD size = sizeof value;
    if (CryptGetProvParam(provider, parameter, reinterpret_cast<BYTE*>(&value), &size, 0) == FALSE) {
        return fallback;
    }
    return value;
}

std::string ContainerName(HCRYPTPROV provider) {
    DWORD size = 0;
    ThrowLastErrorIf(CryptGetProvParam(provider, PP_CONTAINER, nullptr, &size, 0) == FALSE, "CryptGetProvParam");
    std::string name(size, '\0');
    ThrowLastErrorIf(CryptGetProvParam(provider, PP_CONTAINER, reinterpret_cast<BYTE*>(name.data()), &size, 0) == FALSE,
                     "CryptGetProvParam");
    // The reported size may count the terminator: for "key1" it is 5 while the zero is found at 4,
    // so 4 characters stay. Without a zero, find gives npos and the size decides.
    name.resize(std::min<std::size_t>(size, name.find('\0')));
    return name;
}

// The same container, opened in the provider that can hash SHA-256.
UniqueCryptProvider ReopenWithAes(HCRYPTPROV provider) {
    const std::string container = ContainerName(provider);
    // Machine containers are looked up apart from user containers, so the flag must carry over or
    // the name would not be found.
    const DWORD keysetFlags = ProviderDword(provider, PP_KEYSET_TYPE, 0) & CRYPT_MACHINE_KEYSET;
    UniqueCryptProvider reopened;
    ThrowLastErrorIf(CryptAcquireContextA(reopened.put(), container.c_str(), MS_ENH_RSA_AES_PROV_A, PROV_RSA_AES,
                                          keysetFlags) == FALSE,
                     "CryptAcquireContextA");
    return reopened;
}

// Some providers report a key usable for both purposes as 3; it signs as the exchange key.
DWORD SigningKeySpec(DWORD keySpec) noexcept {
    return keySpec == (AT_KEYEXCHANGE | AT_SIGNATURE) ? AT_KEYEXCHANGE : keySpec;
}

} // namespace

CryptoApiRsaKey::CryptoApiRsaKey(UniqueCryptProvider original, UniqueCryptProvider hashing, DWORD keySpec,
                                 RsaPublicKeyVerifier verifier) noexcept
    : original_(std::move(original)), hashing_(std::move(hashing)), keySpec_(keySpec), verifier_(std::move(verifier)) {}

// The container is reopened before the provider is moved into the key, since the reopening reads
// the name and keyset from that handle.
std::unique_ptr<CryptoApiRsaKey> CryptoApiRsaKey::Open(UniqueCryptProvider provider, DWORD keySpec,
                                                       const CERT_PUBLIC_KEY_INFO& publicKey) {
    UniqueCryptProvider hashing;
    if (ProviderDword(provider.get(), PP_PROVTYPE, 0) != PROV_RSA_AES) {
        hashing = ReopenWithAes(provider.get());
    }
    return std::make_unique<CryptoApiRsaKey>(std::move(provider), std::move(hashing), SigningKeySpec(keySpec),
                                             RsaPublicKeyVerifier::Import(publicKey));
}

HCRYPTPROV CryptoApiRsaKey::HashingProvider() const noexcept {
    // An empty second handle means the original provider can hash SHA-256 itself.
    return hashing_ ? hashing_.get() : original_.get();
}

UniqueCryptHash CryptoApiRsaKey::CreateSha256(std::span<const std::uint8_t, 32> sha256Hash) const {
    UniqueCryptHash hash;
    ThrowLastErrorIf(CryptCreateHash(HashingProvider(), CALG_SHA_256, 0, 0, hash.put()) == FALSE, "CryptCreateHash");
    // Sets the digest directly instead of hashing data. No length is passed: the algorithm fixes
    // it at 32 bytes, which the span's type guarantees.
    ThrowLastErrorIf(CryptSetHashParam(hash.get(), HP_HASHVAL, sha256Hash.data(), 0) == FALSE, "CryptSetHashParam");
    return hash;
}

std::vector<std::uint8_t> CryptoApiRsaKey::SignHash(std::span<const std::uint8_t, 32> sha256Hash) const {
    const UniqueCryptHash hash = CreateSha256(sha256Hash);
    DWORD size = 0;
    // No key handle is passed; the hash object's provider and the key spec select the key. This
    // first call only asks for the length.
    ThrowLastErrorIf(CryptSignHashW(hash.get(), keySpec_, nullptr, 0, nullptr, &size) == FALSE, "CryptSignHashW");
    std::vector<std::uint8_t> signature(size);
    ThrowLastErrorIf(CryptSignHashW(hash.get(), keySpec_, nullptr, 0, signature.data(), &size) == FALSE,
                     "CryptSignHashW");
    signature.resize(size);
    // CryptoAPI writes signatures little-endian.
    std::reverse(signature.begin(), signature.end());
    return signature;
}

bool CryptoApiRsaKey::VerifyHash(std::span<const std::uint8_t, 32> sha256Hash,
                                 std::span<const std::uint8_t> signature) const {
    // Does not touch the container, so a signature made by a key other than the certificate's
    // fails here.
    return verifier_.VerifyHash(sha256Hash, signature);
}

} // namespace Korvane::Pallox::Platform::Windows
