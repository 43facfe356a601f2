/*
 * Digest, HMAC and CBC decryption built on libcrypto's EVP calls. The constructor makes sure the
 * providers are loaded before a cipher is asked for; OpenDigest then hands out small objects bound
 * to one algorithm, and DecryptCbc sets up a fresh context for each call. Nothing but the provider
 * pair is shared between calls. Failed OpenSSL calls surface as std::runtime_error through
 * Require.
 */
#include "core/certificates/testing/OpenSslPkcs12Crypto.h"

#include <algorithm>
#include <memory>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/provider.h>
#include <stdexcept>
#include <vector>

namespace Korvane::Pallox::Core::Certificates::Testing {
namespace {

void Require(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(what);
    }
}

class OpenSslDigest final : public IPkcs12Digest {
public:
    explicit OpenSslDigest(const EVP_MD* md) : md_(md) {}

    [[nodiscard]] std::size_t OutputSize() const noexcept override {
        return static_cast<std::size_t>(EVP_MD_get_size(md_));
    }
    [[nodiscard]] std::size_t BlockSize() const noexcept override {
        return static_cast<std::size_t>(EVP_MD_get_block_size(md_));
    }
    void Hash(std::span<const std::uint8_t> input, std::span<std::uint8_t> output) const override {
        // OpenSSL writes the full digest, so it goes to a buffer of exactly that size first. The
        // copy then needs at least OutputSize() bytes in output, 20 for SHA-1.
        std::vector<std::uint8_t> digest(OutputSize());
        Require(EVP_Digest(input.data(), input.size(), digest.data(), nullptr, md_, nullptr) == 1, "digest failed");
        std::copy(digest.begin(), digest.end(), output.begin());
    }
    void Hmac(std::span<const std::uint8_t> key, std::span<const std::uint8_t> input,
              std::span<std::uint8_t> output) const override {
        std::vector<std::uint8_t> mac(OutputSize());
        unsigned int size = 0;
        Require(HMAC(md_, key.data(), static_cast<int>(key.size()), input.data(), input.size(), mac.data(), &size) !=
                    nullptr,
                "HMAC failed");
        std::copy(mac.begin(), mac.end(), output.begin());
    }

private:
    // Borrowed: EVP_sha1() and its siblings return objects that belong to the library, so there is
    // nothing to free.
    const EVP_MD* md_;
};

const EVP_CIPHER* CipherFor(const Pkcs12CipherKey& key) {
    switch (key.Cipher) {
    case Pkcs12BlockCipher::Aes:
        // The key length alone picks the AES variant: 16 bytes give AES-128, 24 give AES-192, and
        // everything else is taken as AES-256, which reads 32 key bytes.
        return key.Key.size() == 16 ? EVP_aes_128_cbc() : key.Key.size() == 24 ? EVP_aes_192_cbc() : EVP_aes_256_cbc();
    case Pkcs12BlockCipher::TripleDes:
        return EVP_des_ede3_cbc();
    case Pkcs12BlockCipher::Rc2:
        break;
    }
    return EVP_rc2_cbc();
}

// Loading the legacy provider makes the default one explicit too; both stay until the process ends.
class Providers {
public:
    Providers() : legacy_(OSSL_PROVIDER_load(nullptr, "legacy")), default_(OSSL_PROVIDER_load(nullptr, "default")) {}
    Providers(const Providers&) = delete;
    Providers& operator=(const Providers&) = delete;
    ~Providers() {
        OSSL_PROVIDER_unload(default_);
        OSSL_PROVIDER_unload(legacy_);
    }
    [[nodiscard]] bool Loaded() const noexcept { return legacy_ != nullptr && default_ != nullptr; }

private:
    OSSL_PROVIDER* legacy_;
    OSSL_PROVIDER* default_;
};

} // namespace

OpenSslPkcs12Crypto::OpenSslPkcs12Crypto() {
    // Initialised once, on the first construction, and shared by later instances. A failed load is
    // remembered too, so later constructions throw as well.
    static const Providers providers;
    Require(providers.Loaded(), "the OpenSSL providers do not load");
}

std::unique_ptr<IPkcs12Digest> OpenSslPkcs12Crypto::OpenDigest(Pkcs12DigestAlgorithm algorithm) const {
    switch (algorithm) {
    case Pkcs12DigestAlgorithm::Sha1:
        return std::make_unique<OpenSslDigest>(EVP_sha1());
    case Pkcs12DigestAlgorithm::Sha256:
        return std::make_unique<OpenSslDigest>(EVP_sha256());
    case Pkcs12DigestAlgorithm::Sha384:
        return std::make_unique<OpenSslDigest>(EVP_sha384());
    case Pkcs12DigestAlgorithm::Sha512:
        break;
    }
    return std::make_unique<OpenSslDigest>(EVP_sha512());
}

void OpenSslPkcs12Crypto::DecryptCbc(const Pkcs12CipherKey& key, std::span<const std::uint8_t> iv,
                                     std::span<const std::uint8_t> input, std::span<std::uint8_t> output) const {
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  &EVP_CIPHER_CTX_free);
    Require(context != nullptr, "no cipher context");
    EVP_CIPHER_CTX* ctx = context.get();
    // Selects the cipher only. Key and IV must wait, because RC2 needs its key length settled
    // before the key is loaded.
    Require(EVP_DecryptInit_ex(ctx, CipherFor(key), nullptr, nullptr, nullptr) == 1, "cipher unavailable");
    if (key.Cipher == Pkcs12BlockCipher::Rc2) {
        // RC2 has two independent sizes: the bytes of the key and its effective bits. A 40-bit key
        // has 5 bytes and 40 effective bits, where OpenSSL would otherwise assume 16 and 128.
        Require(EVP_CIPHER_CTX_set_key_length(ctx, static_cast<int>(key.Key.size())) == 1 &&
                    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_SET_RC2_KEY_BITS, static_cast<int>(key.Rc2EffectiveBits),
                                        nullptr) == 1,
                "RC2 key set-up failed");
    }
    // With padding off, the output is as long as the input and still ends in the padding bytes.
    Require(EVP_DecryptInit_ex(ctx, nullptr, nullptr, key.Key.data(), iv.data()) == 1 &&
                EVP_CIPHER_CTX_set_padding(ctx, 0) == 1,
            "cipher set-up failed");
    int written = 0;
    int final = 0;
    // EVP_DecryptUpdate may write up to one block more than it is given; 32 spare bytes cover the
    // 8- and 16-byte blocks used here.
    std::vector<std::uint8_t> plain(input.size() + 32);
    // Without padding, the final call fails on a partial block: 20 bytes of AES input leave 4 over
    // and are refused.
    Require(EVP_DecryptUpdate(ctx, plain.data(), &written, input.data(), static_cast<int>(input.size())) == 1 &&
                EVP_DecryptFinal_ex(ctx, plain.data() + written, &final) == 1 &&
                static_cast<std::size_t>(written) + static_cast<std::size_t>(final) == input.size(),
            "decryption failed");
    // Output is written only after the whole input has decrypted, and must have room for
    // input.size() bytes.
    std::copy(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(input.size()), output.begin());
    OPENSSL_cleanse(plain.data(), plain.size());
}

} // namespace Korvane::Pallox::Core::Certificates::Testing
