/*
 * Gives the PKCS#12 loader hashing, HMAC and CBC decryption by calling CNG. OpenDigest returns a
 * BCryptDigest that keeps its providers open for repeated calls, whereas DecryptCbc opens a
 * provider and a key and releases both within one call. Both paths open through OpenAlgorithm,
 * which reports failure as Pkcs12CryptoUnavailable; failures of later CNG calls are raised through
 * StatusFailure instead.
 */
#include "platform/windows/crypto/BCryptPkcs12Crypto.h"

#include "platform/win32/BCryptMethods.h"
#include "platform/win32/PlatformErrors.h"
#include "platform/win32/UniqueHandles.h"

#include <stdexcept>
#include <vector>

namespace Korvane::Pallox::Platform::Windows {
namespace {

using Core::Certificates::IPkcs12Digest;
using Core::Certificates::Pkcs12BlockCipher;
using Core::Certificates::Pkcs12CipherKey;
using Core::Certificates::Pkcs12CryptoUnavailable;
using Core::Certificates::Pkcs12DigestAlgorithm;

// An algorithm CNG does not open is one the platform does not provide, whatever the status says.
struct UnavailableFailure {
    // A borrowed pointer, so the text must outlive the check; the callers here pass string
    // literals.
    const char* Text;
    [[noreturn]] void Raise(const Win32::PlatformFailure& /*failure*/) const { throw Pkcs12CryptoUnavailable(Text); }
};

// A null implementation name selects CNG's default provider. The flags are fixed at opening, which
// is why a keyed and an unkeyed use of the same digest need two handles.
Win32::UniqueBCryptAlgorithm OpenAlgorithm(const wchar_t* name, ULONG flags, const char* unavailable) {
    Win32::UniqueBCryptAlgorithm algorithm;
    Win32::ThrowIfNtFailed(Win32::BCryptMethods::BCryptOpenAlgorithmProvider(algorithm.put(), name, nullptr, flags),
                           "BCryptOpenAlgorithmProvider", UnavailableFailure{unavailable});
    return algorithm;
}

// Works only for properties that CNG stores as a DWORD, such as the hash length; a string property
// such as the chaining mode does not fit the four-byte buffer.
DWORD DwordProperty(BCRYPT_HANDLE handle, const wchar_t* property) {
    DWORD value = 0;
    ULONG written = 0;
    Win32::ThrowIfNtFailed<Win32::StatusFailure>(
        Win32::BCryptMethods::BCryptGetProperty(handle, property, reinterpret_cast<PUCHAR>(&value), sizeof(value),
                                                &written, 0),
        "BCryptGetProperty");
    return value;
}

class BCryptDigest final : public IPkcs12Digest {
public:
    // The block size is the algorithm's constant: 128 bytes for SHA-384 and SHA-512, 64 for the others.
    BCryptDigest(const wchar_t* name, std::size_t blockSize)
        : hash_(OpenAlgorithm(name, 0, "The digest is not available on this system.")),
          hmac_(OpenAlgorithm(name, BCRYPT_ALG_HANDLE_HMAC_FLAG, "The HMAC is not available on this system.")),
          outputSize_(DwordProperty(hash_.get(), BCRYPT_HASH_LENGTH)), blockSize_(blockSize) {}

    [[nodiscard]] std::size_t OutputSize() const noexcept override { return outputSize_; }
    [[nodiscard]] std::size_t BlockSize() const noexcept override { return blockSize_; }

    // The null key makes this a plain hash. The length given to CNG is outputSize_, not the span's
    // size, so output must have room for OutputSize() bytes, 32 for SHA-256.
    void Hash(std::span<const std::uint8_t> input, std::span<std::uint8_t> output) const override {
        Win32::ThrowIfNtFailed<Win32::StatusFailure>(
            Win32::BCryptMethods::BCryptHash(hash_.get(), nullptr, 0, const_cast<PUCHAR>(input.data()),
                                             static_cast<ULONG>(input.size()), output.data(),
                                             static_cast<ULONG>(outputSize_)),
            "BCryptHash");
    }

    // CNG fits the key to the block size itself, so a key of another length needs no preparation.
    // The casts only satisfy the non-const parameters; key and input are read, not written.
    void Hmac(std::span<const std::uint8_t> key, std::span<const std::uint8_t> input,
              std::span<std::uint8_t> output) const override {
        Win32::ThrowIfNtFailed<Win32::StatusFailure>(
            Win32::BCryptMethods::BCryptHash(hmac_.get(), const_cast<PUCHAR>(key.data()),
                                             static_cast<ULONG>(key.size()), const_cast<PUCHAR>(input.data()),
                                             static_cast<ULONG>(input.size()), output.data(),
                                             static_cast<ULONG>(outputSize_)),
            "BCryptHash (HMAC)");
    }

private:
    // Members are initialised in declaration order, and outputSize_ is read from hash_, so hash_
    // must stay declared before it.
    Win32::UniqueBCryptAlgorithm hash_;
    Win32::UniqueBCryptAlgorithm hmac_;
    std::size_t outputSize_;
    std::size_t blockSize_;
};

// Sha512 leaves the switch for the final return, so each path yields a name without a default
// case.
const wchar_t* DigestName(Pkcs12DigestAlgorithm algorithm) {
    switch (algorithm) {
    case Pkcs12DigestAlgorithm::Sha1:
        return BCRYPT_SHA1_ALGORITHM;
    case Pkcs12DigestAlgorithm::Sha256:
        return BCRYPT_SHA256_ALGORITHM;
    case Pkcs12DigestAlgorithm::Sha384:
        return BCRYPT_SHA384_ALGORITHM;
    case Pkcs12DigestAlgorithm::Sha512:
        break;
    }
    return BCRYPT_SHA512_ALGORITHM;
}

// Each cipher brings its own message, which is what the caller reads in Pkcs12CryptoUnavailable
// when the provider does not open.
Win32::UniqueBCryptAlgorithm OpenCipher(Pkcs12BlockCipher cipher) {
    switch (cipher) {
    case Pkcs12BlockCipher::Aes:
        return OpenAlgorithm(BCRYPT_AES_ALGORITHM, 0, "AES decryption is not available on this system.");
    case Pkcs12BlockCipher::TripleDes:
        return OpenAlgorithm(BCRYPT_3DES_ALGORITHM, 0, "Triple DES decryption is not available on this system.");
    case Pkcs12BlockCipher::Rc2:
        break;
    }
    return OpenAlgorithm(BCRYPT_RC2_ALGORITHM, 0, "RC2 decryption is not available on this system.");
}

} // namespace

std::unique_ptr<IPkcs12Digest> BCryptPkcs12Crypto::OpenDigest(Pkcs12DigestAlgorithm algorithm) const {
    // The block size does not follow from the output size: SHA-384 gives 48 bytes but works on
    // 128-byte blocks like SHA-512. The PKCS#12 key derivation fills its buffers in multiples of
    // this size, so a wrong value would derive wrong keys.
    const bool wideBlocks = algorithm == Pkcs12DigestAlgorithm::Sha384 || algorithm == Pkcs12DigestAlgorithm::Sha512;
    return std::make_unique<BCryptDigest>(DigestName(algorithm), wideBlocks ? 128 : 64);
}

// No padding flag is passed, so the input must be whole blocks and the padding bytes stay in the
// output for the caller to remove. Under triple DES, 24 input bytes give 24 output bytes, and
// output must be at least that large.
void BCryptPkcs12Crypto::DecryptCbc(const Pkcs12CipherKey& key, std::span<const std::uint8_t> iv,
                                    std::span<const std::uint8_t> input, std::span<std::uint8_t> output) const {
    const Win32::UniqueBCryptAlgorithm algorithm = OpenCipher(key.Cipher);
    // The mode is set on the provider before the key is generated, because the key takes it over
    // from there. The sizeof counts the bytes of the literal with its terminator, 32 here; through
    // a pointer variable it would give the pointer's size.
    Win32::ThrowIfNtFailed<Win32::StatusFailure>(
        Win32::BCryptMethods::BCryptSetProperty(algorithm.get(), BCRYPT_CHAINING_MODE,
                                                reinterpret_cast<PUCHAR>(const_cast<wchar_t*>(BCRYPT_CHAIN_MODE_CBC)),
                                                sizeof(BCRYPT_CHAIN_MODE_CBC), 0),
        "BCryptSetProperty (chaining mode)");
    BCRYPT_KEY_HANDLE handle = nullptr;
    Win32::ThrowIfNtFailed<Win32::StatusFailure>(
        Win32::BCryptMethods::BCryptGenerateSymmetricKey(algorithm.get(), &handle, nullptr, 0,
                                                         const_cast<PUCHAR>(key.Key.data()),
                                                         static_cast<ULONG>(key.Key.size()), 0),
        "BCryptGenerateSymmetricKey");
    // The handle is wrapped only once generation has succeeded. Declared after algorithm, the key
    // is destroyed before its provider closes.
    const Win32::UniqueBCryptKey cipherKey(handle);
    // RC2 has an effective strength apart from its key length, so the bytes alone do not settle
    // the result. It is a property of the key and must be set before decrypting; 40-bit RC2, for
    // example, has a 5-byte key and 40 effective bits.
    if (key.Cipher == Pkcs12BlockCipher::Rc2) {
        DWORD bits = static_cast<DWORD>(key.Rc2EffectiveBits);
        Win32::ThrowIfNtFailed<Win32::StatusFailure>(
            Win32::BCryptMethods::BCryptSetProperty(cipherKey.get(), BCRYPT_EFFECTIVE_KEY_LENGTH,
                                                    reinterpret_cast<PUCHAR>(&bits), sizeof(bits), 0),
            "BCryptSetProperty (RC2 effective key length)");
    }
    // CNG updates the IV it is given.
    std::vector<UCHAR> chainingIv(iv.begin(), iv.end());
    ULONG written = 0;
    Win32::ThrowIfNtFailed<Win32::StatusFailure>(
        Win32::BCryptMethods::BCryptDecrypt(cipherKey.get(), const_cast<PUCHAR>(input.data()),
                                            static_cast<ULONG>(input.size()), nullptr, chainingIv.data(),
                                            static_cast<ULONG>(chainingIv.size()), output.data(),
                                            static_cast<ULONG>(output.size()), &written, 0),
        "BCryptDecrypt");
    // Without padding the plaintext is exactly as long as the ciphertext, so any other count means
    // that output is not completely filled.
    if (written != input.size()) {
        throw std::runtime_error("BCryptDecrypt returned a partial block");
    }
}

} // namespace Korvane::Pallox::Platform::Windows
