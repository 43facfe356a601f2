/*
 * Decrypts password-encrypted contents: it checks the ciphertext length, derives key and IV as the
 * scheme asks, runs CBC through the platform's primitive and strips the padding itself. The
 * padding is the only sign of a wrong password at this level. Derived keys and plaintext stay in
 * WipedBuffer objects throughout.
 */
#include "core/certificates/Pkcs12Decryption.h"

#include "core/certificates/DerReader.h"
#include "core/certificates/Pkcs12KeyDerivation.h"

#include <algorithm>

namespace Korvane::Pallox::Core::Certificates {
namespace {

struct KeyAndIv {
    WipedBuffer<std::uint8_t> Key;
    WipedBuffer<std::uint8_t> Iv;
};

KeyAndIv DeriveKeyAndIv(const Pkcs12EncryptionScheme& scheme, const Base::SecretText* password,
                        const IPkcs12Crypto& crypto) {
    const auto digest = crypto.OpenDigest(scheme.Digest);
    if (scheme.Derivation == Pkcs12KeyDerivationKind::Pbkdf2) {
        const auto passwordBytes = Pbkdf2PasswordBytes(password);
        // PBES2 brings its IV in the file, so only the key is derived and the IV is copied.
        KeyAndIv result{DerivePbkdf2Key(*digest, passwordBytes.Span(), scheme.Salt, scheme.Iterations, scheme.KeySize),
                        WipedBuffer<std::uint8_t>(scheme.Iv.size())};
        std::ranges::copy(scheme.Iv, result.Iv.Data());
        return result;
    }
    // PKCS#12's own schemes derive both values from the same password, salt and count, told apart
    // by the purpose. Two-key triple DES, for example, gets 16 bytes of key and 8 of IV, and the
    // iterations run for each.
    const auto passwordBytes = Pkcs12PasswordBytes(password);
    return {DerivePkcs12Key(*digest, passwordBytes.Span(), scheme.Salt, Pkcs12KeyPurpose, scheme.Iterations,
                            scheme.KeySize),
            DerivePkcs12Key(*digest, passwordBytes.Span(), scheme.Salt, Pkcs12IvPurpose, scheme.Iterations,
                            Pkcs12CipherBlockSize(scheme.Cipher))};
}

// Two-key triple DES uses its first key again as the third.
WipedBuffer<std::uint8_t> CipherKeyBytes(const Pkcs12EncryptionScheme& scheme, WipedBuffer<std::uint8_t> derived) {
    if (scheme.Cipher != Pkcs12BlockCipher::TripleDes || derived.Size() != 16) {
        return derived;
    }
    // With derived halves K1 and K2 of 8 bytes each, the 24 bytes become K1, K2, K1.
    WipedBuffer<std::uint8_t> key(24);
    std::copy_n(derived.Data(), 16, key.Data());
    std::copy_n(derived.Data(), 8, key.Data() + 16);
    return key;
}

} // namespace

WipedBuffer<std::uint8_t> DecryptWithPassword(const Pkcs12EncryptionScheme& scheme, const Base::SecretText* password,
                                              std::span<const std::uint8_t> ciphertext, const IPkcs12Crypto& crypto) {
    const std::size_t block = Pkcs12CipherBlockSize(scheme.Cipher);
    // Refusing empty input also guarantees that the last byte read below exists.
    if (ciphertext.empty() || ciphertext.size() % block != 0) {
        throw DerFormatError("encrypted contents that are not whole blocks");
    }
    KeyAndIv derived = DeriveKeyAndIv(scheme, password, crypto);
    // Only the key is moved out; derived.Iv is still needed for the decryption.
    const WipedBuffer<std::uint8_t> key = CipherKeyBytes(scheme, std::move(derived.Key));
    WipedBuffer<std::uint8_t> padded(ciphertext.size());
    crypto.DecryptCbc({scheme.Cipher, key.Span(), scheme.Rc2EffectiveBits}, derived.Iv.Span(), ciphertext,
                      padded.Span());
    const std::size_t padding = padded.Span().back();
    // The range is tested first, so the iterator never steps back past the start. With 8-byte
    // blocks, 16 bytes ending in 03 03 03 carry 13 bytes of plaintext. A wrong key can still pass
    // by chance, for instance when the last byte comes out as 01, so success here does not prove
    // the password.
    const bool wellPadded = padding >= 1 && padding <= block &&
                            std::all_of(padded.Span().end() - static_cast<std::ptrdiff_t>(padding), padded.Span().end(),
                                        [padding](std::uint8_t byte) { return byte == padding; });
    if (!wellPadded) {
        throw Pkcs12DecryptionFailed("The encrypted contents do not decrypt with the password.");
    }
    WipedBuffer<std::uint8_t> plaintext(padded.Size() - padding);
    std::copy_n(padded.Data(), plaintext.Size(), plaintext.Data());
    return plaintext;
}

} // namespace Korvane::Pallox::Core::Certificates
