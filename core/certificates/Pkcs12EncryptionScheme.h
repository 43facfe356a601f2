#pragma once

#include "core/certificates/DerReader.h"
#include "core/certificates/Pkcs12Crypto.h"
#include "core/certificates/WipedBufferArena.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

namespace Korvane::Pallox::Core::Certificates {

// A scheme the loader cannot decrypt; the message says which, as a sentence.
class Pkcs12UnsupportedScheme : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Pkcs12KeyDerivationKind : std::int32_t { Pkcs12, Pbkdf2 };

// A password-based encryption the loader can perform: PKCS#12's own schemes with triple DES or RC2
// (the key and IV derived by PKCS#12's key derivation), or PBES2 with PBKDF2 and AES, triple DES or RC2.
struct Pkcs12EncryptionScheme {
    Pkcs12KeyDerivationKind Derivation = Pkcs12KeyDerivationKind::Pkcs12;
    // The hash of PKCS#12's key derivation, or the HMAC of PBKDF2.
    Pkcs12DigestAlgorithm Digest = Pkcs12DigestAlgorithm::Sha1;
    std::span<const std::uint8_t> Salt;
    std::uint64_t Iterations = 1;
    Pkcs12BlockCipher Cipher = Pkcs12BlockCipher::TripleDes;
    // Bytes of key the derivation produces (16 for two-key triple DES, whose third key is the first).
    std::size_t KeySize = 0;
    std::size_t Rc2EffectiveBits = 0;
    // PBES2 carries the IV; PKCS#12's own schemes derive it.
    std::span<const std::uint8_t> Iv;
};

// Reads a password-based encryption's AlgorithmIdentifier. Pkcs12UnsupportedScheme for one the loader
// cannot decrypt, DerFormatError when it is malformed.
[[nodiscard]] Pkcs12EncryptionScheme ReadEncryptionScheme(const DerElement& algorithmIdentifier,
                                                          WipedBufferArena& arena);

} // namespace Korvane::Pallox::Core::Certificates
