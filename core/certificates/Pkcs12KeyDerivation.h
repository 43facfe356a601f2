#pragma once

#include "core/certificates/WipedBuffer.h"
#include "core/protocol/SecretText.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace Korvane::Pallox::Core::Certificates {

// A hash function as the PKCS#12 key derivation needs it.
class IPkcs12Digest {
public:
    virtual ~IPkcs12Digest() = default;
    [[nodiscard]] virtual std::size_t OutputSize() const noexcept = 0;
    [[nodiscard]] virtual std::size_t BlockSize() const noexcept = 0;
    // Writes the digest of input into output (OutputSize bytes).
    virtual void Hash(std::span<const std::uint8_t> input, std::span<std::uint8_t> output) const = 0;
};

// The password as the key derivation takes it: a big-endian BMPString with its two-byte zero terminator.
// The absent password (null) is no bytes at all, the empty password exactly the terminator.
[[nodiscard]] WipedBuffer<std::uint8_t> Pkcs12PasswordBytes(const Protocol::SecretText* password);

inline constexpr std::uint8_t Pkcs12MacKeyPurpose = 3;

// The key derivation of RFC 7292 appendix B.2.
[[nodiscard]] WipedBuffer<std::uint8_t> DerivePkcs12Key(const IPkcs12Digest& digest,
                                                        std::span<const std::uint8_t> password,
                                                        std::span<const std::uint8_t> salt, std::uint8_t purpose,
                                                        std::uint64_t iterations, std::size_t length);

} // namespace Korvane::Pallox::Core::Certificates
