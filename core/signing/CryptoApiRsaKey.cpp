/*
 * Signs SHA-256 hashes with a key in a CryptoAPI container and verifies signatures through a
 * separately imported public key. Opening checks the provider's type and, unless it is already the
 * AES-capable one, opens the same container a second time. Signing then puts the finished hash
 * into a hash object of whichever provider can hold it. Both provider handles live as long as the
 * key object, and failed calls become exceptions built from the thread's last error.
 */
#include "core/signing/CryptoApiRsaKey.h"

#include "core/signing/CryptographicErrors.h"

#include <algorithm>
#include <string>

namespace Korvane::Pallox::Core::Signing {

namespace {

void ThrowLastErrorUnless(BOOL succeeded) {
    if (succeeded == FALSE) {
        throw CryptographicErrorFromLastError();
    }
}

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
    ThrowLastErrorUnless(CryptGetProvParam(provider, PP_CONTAINER, nullptr, &size, 0));
    std::string name(size, '\0');
    ThrowLastErrorUnless(CryptGetProvParam(provider, PP_CONTAINER, reinterpret_cast<BYTE*>(name.data()), &size, 0));
    // The reported size counts the terminating null, so the name is cut at the first one; if none
    // is found, npos loses to size in the minimum.
    name.resize(std::min<std::size_t>(size, name.find('\0')));
    return name;
}

// The same container, opened in the provider that can hash SHA-256.
CryptProvider ReopenWithAes(HCRYPTPROV provider) {
    const std::string container = ContainerName(provider);
    // A machine container is looked up apart from the user's own, so this flag has to be carried
    // over for the same name to lead to the same keys.
    const DWORD keysetFlags = ProviderDword(provider, PP_KEYSET_TYPE, 0) & CRYPT_MACHINE_KEYSET;
    HCRYPTPROV reopened = 0;
    ThrowLastErrorUnless(
        CryptAcquireContextA(&reopened, container.c_str(), MS_ENH_RSA_AES_PROV_A, PROV_RSA_AES, keysetFlags));
    return {reopened, true};
}

// Some providers report a key usable for both purposes as 3; it signs as the exchange key.
DWORD SigningKeySpec(DWORD keySpec) noexcept {
    return keySpec == (AT_KEYEXCHANGE | AT_SIGNATURE) ? AT_KEYEXCHANGE : keySpec;
}

} // namespace

CryptoApiRsaKey::CryptoApiRsaKey(CryptProvider original, CryptProvider hashing, DWORD keySpec,
                                 RsaPublicKeyVerifier verifier) noexcept
    : original_(std::move(original)), hashing_(std::move(hashing)), keySpec_(keySpec), verifier_(std::move(verifier)) {}

CryptoApiRsaKey CryptoApiRsaKey::Open(CryptProvider provider, DWORD keySpec, const CERT_PUBLIC_KEY_INFO& publicKey) {
    // Stays empty when the given provider already is PROV_RSA_AES; HashingProvider then falls back
    // to the original. A type that cannot be read counts as 0 and leads to reopening.
    CryptProvider hashing;
    if (ProviderDword(provider.Get(), PP_PROVTYPE, 0) != PROV_RSA_AES) {
        hashing = ReopenWithAes(provider.Get());
    }
    return {std::move(provider), std::move(hashing), SigningKeySpec(keySpec), RsaPublicKeyVerifier::Import(publicKey)};
}

HCRYPTPROV CryptoApiRsaKey::HashingProvider() const noexcept {
    return hashing_ ? hashing_.Get() : original_.Get();
}

CryptHash CryptoApiRsaKey::CreateSha256(std::span<const std::uint8_t, 32> sha256Hash) const {
    CryptHash hash;
    ThrowLastErrorUnless(CryptCreateHash(HashingProvider(), CALG_SHA_256, 0, 0, hash.Receive()));
    // Sets the hash value directly. Feeding the bytes in as data would hash them a second time and
    // sign the wrong value.
    ThrowLastErrorUnless(CryptSetHashParam(hash.Get(), HP_HASHVAL, sha256Hash.data(), 0));
    return hash;
}

std::vector<std::uint8_t> CryptoApiRsaKey::SignHash(std::span<const std::uint8_t, 32> sha256Hash) const {
    const CryptHash hash = CreateSha256(sha256Hash);
    DWORD size = 0;
    // The first call only asks for the size; the second writes the signature and may lower size,
    // hence the resize before the bytes are reversed.
    ThrowLastErrorUnless(CryptSignHashW(hash.Get(), keySpec_, nullptr, 0, nullptr, &size));
    std::vector<std::uint8_t> signature(size);
    ThrowLastErrorUnless(CryptSignHashW(hash.Get(), keySpec_, nullptr, 0, signature.data(), &size));
    signature.resize(size);
    // CryptoAPI writes signatures little-endian.
    std::reverse(signature.begin(), signature.end());
    return signature;
}

bool CryptoApiRsaKey::VerifyHash(std::span<const std::uint8_t, 32> sha256Hash,
                                 std::span<const std::uint8_t> signature) const {
    return verifier_.VerifyHash(sha256Hash, signature);
}

} // namespace Korvane::Pallox::Core::Signing
