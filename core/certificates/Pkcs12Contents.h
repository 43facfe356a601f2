#pragma once

#include "core/base/SecretText.h"
#include "core/certificates/Pkcs12Crypto.h"
#include "core/certificates/Pkcs12EncryptionScheme.h"
#include "core/certificates/Pkcs12Structure.h"
#include "core/certificates/WipedBufferArena.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Korvane::Pallox::Core::Certificates {

// The iteration count of every password-based key derivation seen so far (encrypted contents and
// shrouded keys), and the number of private keys and of certificates.
struct Pkcs12ContentSummary {
    std::vector<std::uint64_t> KeyDerivationIterations;
    std::size_t PrivateKeys = 0;
    std::size_t Certificates = 0;
};

enum class Pkcs12BagKind : std::int32_t { Key, ShroudedKey, Certificate };

// A key or X.509 certificate bag as the import is given it: the bag's value (a PrivateKeyInfo, an
// EncryptedPrivateKeyInfo, or the certificate's DER) and the localKeyId values that pair keys with
// certificates. No other attribute of the file is carried over.
struct Pkcs12Bag {
    Pkcs12BagKind Kind = Pkcs12BagKind::Certificate;
    std::span<const std::uint8_t> Value;
    std::vector<std::span<const std::uint8_t>> LocalKeyIds;
};

// Walks an authenticated safe in two steps, so that the limits can be checked on what each step shows
// before the next one costs anything: construction reads what is in the clear, DecryptContents decrypts the
// encrypted contents and reads the bags inside. Throws DerFormatError for a malformed structure and
// Pkcs12UnsupportedScheme for an encryption or a content type the loader cannot read. Assembled and
// decrypted bytes live in the arena, which must outlive the walk and its bags.
class Pkcs12ContentWalk {
public:
    Pkcs12ContentWalk(std::span<const std::uint8_t> authenticatedSafe, WipedBufferArena& arena);

    [[nodiscard]] const Pkcs12ContentSummary& Summary() const noexcept { return summary_; }
    // Pkcs12DecryptionFailed when encrypted contents do not decrypt with the password (null: the absent one),
    // DerFormatError when what they decrypt to does not read as safe contents; a second call does nothing.
    void DecryptContents(const Base::SecretText* password, const IPkcs12Crypto& crypto);
    // The key and certificate bags in file order, those of encrypted contents in their place once decrypted.
    [[nodiscard]] std::vector<Pkcs12Bag> Bags() const;

private:
    struct Part {
        std::vector<Pkcs12Bag> Bags;
        bool Encrypted = false;
        Pkcs12EncryptionScheme Scheme;
        std::span<const std::uint8_t> Ciphertext;
    };

    void ReadContentInfo(const DerElement& element);
    void ReadSafeContents(std::span<const std::uint8_t> bytes, std::vector<Pkcs12Bag>& bags, int depth);
    void ReadBag(const DerElement& element, std::vector<Pkcs12Bag>& bags, int depth);

    WipedBufferArena& arena_;
    Pkcs12ContentSummary summary_;
    std::vector<Part> parts_;
};

// What an authenticated safe shows before anything is decrypted (Pkcs12ContentWalk's first step).
[[nodiscard]] Pkcs12ContentSummary SummarizePkcs12Contents(const Pkcs12Structure& pfx);

} // namespace Korvane::Pallox::Core::Certificates
