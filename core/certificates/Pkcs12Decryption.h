#pragma once

#include "core/base/SecretText.h"
#include "core/certificates/Pkcs12Crypto.h"
#include "core/certificates/Pkcs12EncryptionScheme.h"
#include "core/certificates/WipedBuffer.h"

#include <cstdint>
#include <span>
#include <stdexcept>

namespace Korvane::Pallox::Core::Certificates {

// Encrypted bytes that do not decrypt to a well-padded plaintext with the password given.
class Pkcs12DecryptionFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decrypts with the password in the form the scheme derives its key from (null: the absent password) and
// removes the padding; DerFormatError when the ciphertext is not whole blocks.
[[nodiscard]] WipedBuffer<std::uint8_t> DecryptWithPassword(const Pkcs12EncryptionScheme& scheme,
                                                            const Base::SecretText* password,
                                                            std::span<const std::uint8_t> ciphertext,
                                                            const IPkcs12Crypto& crypto);

} // namespace Korvane::Pallox::Core::Certificates
