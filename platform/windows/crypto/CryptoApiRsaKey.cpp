/*
 * Signs SHA-256 digests with a key in a CryptoAPI provider and checks signatures with a separately
 * imported public key. Open first finds out which provider can create a SHA-256 hash, and reopens
 * the container elsewhere only when the key's own provider refuses and ReopensInAesProvider
 * agrees. Signing then goes through SigningProvider, so that the hash object and the private key
 * belong to the same provider.
 */
#include "platform/windows/crypto/CryptoApiRsaKey.h"

#include "core/certificates/CryptographicException.h"
#include "platform/win32/Advapi32Methods.h"
#include "platform/win32/PlatformErrors.h"
#include "platform/windows/crypto/Sha256ProviderChoice.h"

#include <algorithm>
#include <string>

namespace Korvane::Pallox::Platform::Windows {

namespace {

// A parameter that the provider does not report is no error here: the caller's fallback stands in
// for it.
DWORD ProviderDword(HCRYPTPROV provider, DWORD parameter, DWORD fallback) {
    DWORD value = 0;
    DWORD size = sizeof value;
    if (Win32::Advapi32Methods::CryptGetProvParam(provider, parameter, reinterpret_cast<BYTE*>(&value), &size, 0) ==
        FALSE) {
        return fallback;
    }
    return value;
}

// A text parameter of the provider (its container's name, its own name), without the terminator.
std::string ProviderText(HCRYPTPROV provider, DWORD parameter) {
    DWORD size = 0;
    Win32::ThrowLastErrorIf(Win32::Advapi32Methods::CryptGetProvParam(provider, parameter, nullptr, &size, 0) == FALSE,
                            "CryptGetProvParam");
    std::string text(size, '\0');
    Win32::ThrowLastErrorIf(Win32::Advapi32Methods::CryptGetProvParam(
                                provider, parameter, reinterpret_cast<BYTE*>(text.data()), &size, 0) == FALSE,
                            "CryptGetProvParam");
    // The size may count the terminator: three letters and a zero arrive as 4 and are cut to 3.
    // When there is no zero, find returns npos and the size decides.
    text.resize(std::min<std::size_t>(size, text.find('\0')));
    return text;
}

// The same container, opened in the provider that can hash SHA-256.
Win32::UniqueCryptProvider ReopenWithAes(HCRYPTPROV provider) {
    const std::string container = ProviderText(provider, PP_CONTAINER);
    // Machine and user containers are looked up separately, so the machine flag must carry over or
    // the name would be sought among the user's. The mask drops other bits, and an unreported type
    // counts as the user's.
    const DWORD keysetFlags = ProviderDword(provider, PP_KEYSET_TYPE, 0) & CRYPT_MACHINE_KEYSET;
    Win32::UniqueCryptProvider reopened;
    // No flag asks for a new container, so a missing one is a failure and is not created empty.
    Win32::ThrowLastErrorIf(Win32::Advapi32Methods::CryptAcquireContextA(reopened.put(), container.c_str(),
                                                                         MS_ENH_RSA_AES_PROV_A, PROV_RSA_AES,
                                                                         keysetFlags) == FALSE,
                            "CryptAcquireContextA");
    return reopened;
}

// What the provider calls itself; empty when it does not say.
std::string ProviderName(HCRYPTPROV provider) {
    // The name only helps to choose a provider, so failing to read it must not replace the hash
    // refusal that the caller is about to report.
    try {
        return ProviderText(provider, PP_NAME);
    } catch (const Core::Certificates::CryptographicException&) {
        return {};
    }
}

// The provider that hashes SHA-256 for this key: none when the key's own provider can, which is tried
// first. Creating a hash asks nothing of the key, so no PIN prompt comes of it.
Win32::UniqueCryptProvider Sha256HashingProvider(HCRYPTPROV provider) {
    Win32::UniqueCryptHash probe;
    if (Win32::Advapi32Methods::CryptCreateHash(provider, CALG_SHA_256, 0, 0, probe.put()) != FALSE) {
        return {};
    }
    // Read at once, because ProviderName makes further API calls that can overwrite the thread's
    // last error.
    const HRESULT refused = HRESULT_FROM_WIN32(GetLastError());
    if (!ReopensInAesProvider(refused, ProviderName(provider))) {
        Win32::ThrowIfFailed(refused, "CryptCreateHash");
    }
    return ReopenWithAes(provider);
}

// Some providers report a key usable for both purposes as 3; it signs as the exchange key.
DWORD SigningKeySpec(DWORD keySpec) noexcept {
    // AT_KEYEXCHANGE is 1 and AT_SIGNATURE is 2, so 3 becomes 1, while 1 and 2 pass unchanged.
    return keySpec == (AT_KEYEXCHANGE | AT_SIGNATURE) ? AT_KEYEXCHANGE : keySpec;
}

} // namespace

CryptoApiRsaKey::CryptoApiRsaKey(Win32::UniqueCryptProvider original, Win32::UniqueCryptProvider hashing, DWORD keySpec,
                                 RsaPublicKeyVerifier verifier) noexcept
    : original_(std::move(original)), hashing_(std::move(hashing)), keySpec_(keySpec), verifier_(std::move(verifier)) {}

std::unique_ptr<CryptoApiRsaKey> CryptoApiRsaKey::Open(Win32::UniqueCryptProvider provider, DWORD keySpec,
                                                       const CERT_PUBLIC_KEY_INFO& publicKey) {
    // Runs while provider still owns its handle; only afterwards does ownership move into the new
    // key.
    Win32::UniqueCryptProvider hashing = Sha256HashingProvider(provider.get());
    return std::make_unique<CryptoApiRsaKey>(std::move(provider), std::move(hashing), SigningKeySpec(keySpec),
                                             RsaPublicKeyVerifier::Import(publicKey));
}

HCRYPTPROV CryptoApiRsaKey::SigningProvider() const noexcept {
    return hashing_ ? hashing_.get() : original_.get();
}

Win32::UniqueCryptHash CryptoApiRsaKey::CreateSha256(std::span<const std::uint8_t, 32> sha256Hash) const {
    Win32::UniqueCryptHash hash;
    Win32::ThrowLastErrorIf(
        Win32::Advapi32Methods::CryptCreateHash(SigningProvider(), CALG_SHA_256, 0, 0, hash.put()) == FALSE,
        "CryptCreateHash");
    // The finished digest is set directly. Feeding the 32 bytes in as data would sign a digest of
    // the digest.
    Win32::ThrowLastErrorIf(Win32::Advapi32Methods::CryptSetHashParam(hash.get(), HP_HASHVAL, sha256Hash.data(), 0) ==
                                FALSE,
                            "CryptSetHashParam");
    return hash;
}

std::vector<std::uint8_t> CryptoApiRsaKey::SignHash(std::span<const std::uint8_t, 32> sha256Hash) const {
    const Win32::UniqueCryptHash hash = CreateSha256(sha256Hash);
    DWORD size = 0;
    // The hash already names its provider, so keySpec_ is all that is needed to pick the key. The
    // null buffer makes this call report only a length.
    Win32::ThrowLastErrorIf(Win32::Advapi32Methods::CryptSignHashW(hash.get(), keySpec_, nullptr, 0, nullptr, &size) ==
                                FALSE,
                            "CryptSignHashW");
    std::vector<std::uint8_t> signature(size);
    Win32::ThrowLastErrorIf(
        Win32::Advapi32Methods::CryptSignHashW(hash.get(), keySpec_, nullptr, 0, signature.data(), &size) == FALSE,
        "CryptSignHashW");
    // Trimming must come before the reversal, or unused bytes at the end would move to the front
    // of the signature.
    signature.resize(size);
    // CryptoAPI writes signatures little-endian.
    std::reverse(signature.begin(), signature.end());
    return signature;
}

bool CryptoApiRsaKey::VerifyHash(std::span<const std::uint8_t, 32> sha256Hash,
                                 std::span<const std::uint8_t> signature) const {
    return verifier_.VerifyHash(sha256Hash, signature);
}

} // namespace Korvane::Pallox::Platform::Windows
