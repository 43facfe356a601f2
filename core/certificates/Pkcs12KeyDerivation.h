#pragma once

#include "core/base/SecretText.h"
#include "core/certificates/Pkcs12Crypto.h"
#include "core/certificates/WipedBuffer.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace Korvane::Pallox::Core::Certificates {

// The password as the PKCS#12 key derivation takes it: a big-endian BMPString with its two-byte zero
// terminator. The absent password (null) is no bytes at all, the empty password exactly the terminator.
[[nodiscard]] WipedBuffer<std::uint8_t> Pkcs12PasswordBytes(const Base::SecretText* password);

// The password as PBKDF2 takes it: UTF-8, an unpaired surrogate as U+FFFD. The absent and the empty
// password are both no bytes here: the scheme has no way to tell them apart.
[[nodiscard]] WipedBuffer<std::uint8_t> Pbkdf2PasswordBytes(const Base::SecretText* password);

inline constexpr std::uint8_t Pkcs12KeyPurpose = 1;
inline constexpr std::uint8_t Pkcs12IvPurpose = 2;
inline constexpr std::uint8_t Pkcs12MacKeyPurpose = 3;

// The key derivation of RFC 7292 appendix B.2.
[[nodiscard]] WipedBuffer<std::uint8_t> DerivePkcs12Key(const IPkcs12Digest& digest,
                                                        std::span<const std::uint8_t> password,
                                                        std::span<const std::uint8_t> salt, std::uint8_t purpose,
                                                        std::uint64_t iterations, std::size_t length);

// PBKDF2 (RFC 8018 section 5.2) with the digest's HMAC as its pseudo-random function.
[[nodiscard]] WipedBuffer<std::uint8_t> DerivePbkdf2Key(const IPkcs12Digest& digest,
                                                        std::span<const std::uint8_t> password,
                                                        std::span<const std::uint8_t> salt, std::uint64_t iterations,
                                                        std::size_t length);

} // namespace Korvane::Pallox::Core::Certificates
