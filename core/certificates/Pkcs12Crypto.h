#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>

namespace Korvane::Pallox::Core::Certificates {

// The primitives the PKCS#12 loader needs from the platform: the digests with their HMAC, and the CBC
// decryption of whole blocks. Everything built on them (key derivations, padding, the walk) is the
// loader's own. Implementations raise std::runtime_error when a primitive fails, and
// Pkcs12CryptoUnavailable when the platform does not provide it.

enum class Pkcs12DigestAlgorithm : std::int32_t { Sha1, Sha256, Sha384, Sha512 };

enum class Pkcs12BlockCipher : std::int32_t { Aes, TripleDes, Rc2 };

class Pkcs12CryptoUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One digest: plain hashing and HMAC.
class IPkcs12Digest {
public:
    virtual ~IPkcs12Digest() = default;
    [[nodiscard]] virtual std::size_t OutputSize() const noexcept = 0;
    [[nodiscard]] virtual std::size_t BlockSize() const noexcept = 0;
    // Writes the digest of input into output (OutputSize bytes); input and output may overlap.
    virtual void Hash(std::span<const std::uint8_t> input, std::span<std::uint8_t> output) const = 0;
    // Writes HMAC(key, input) into output (OutputSize bytes); input and output may overlap.
    virtual void Hmac(std::span<const std::uint8_t> key, std::span<const std::uint8_t> input,
                      std::span<std::uint8_t> output) const = 0;
};

struct Pkcs12CipherKey {
    Pkcs12BlockCipher Cipher = Pkcs12BlockCipher::Aes;
    // AES: 16, 24 or 32 bytes; triple DES: 24; RC2: 1 to 128.
    std::span<const std::uint8_t> Key;
    // RC2 only: the effective key length in bits.
    std::size_t Rc2EffectiveBits = 0;
};

[[nodiscard]] constexpr std::size_t Pkcs12CipherBlockSize(Pkcs12BlockCipher cipher) noexcept {
    return cipher == Pkcs12BlockCipher::Aes ? 16 : 8;
}

class IPkcs12Crypto {
public:
    virtual ~IPkcs12Crypto() = default;
    [[nodiscard]] virtual std::unique_ptr<IPkcs12Digest> OpenDigest(Pkcs12DigestAlgorithm algorithm) const = 0;
    // Decrypts whole blocks in CBC mode into output (the size of input); no padding is removed.
    virtual void DecryptCbc(const Pkcs12CipherKey& key, std::span<const std::uint8_t> iv,
                            std::span<const std::uint8_t> input, std::span<std::uint8_t> output) const = 0;
};

} // namespace Korvane::Pallox::Core::Certificates
