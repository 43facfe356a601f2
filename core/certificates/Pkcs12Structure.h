#pragma once

#include "core/certificates/WipedBufferArena.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace Korvane::Pallox::Core::Certificates {

// How a PFX protects its integrity: nothing, a password MAC, or a public-key signature.
enum class Pkcs12IntegrityMode : std::int32_t { None = 0, Password = 1, PublicKey = 2 };

enum class Pkcs12MacDigest : std::int32_t { Sha1, Sha256, Sha384, Sha512, Unsupported };

struct Pkcs12MacData {
    Pkcs12MacDigest Digest = Pkcs12MacDigest::Unsupported;
    std::span<const std::uint8_t> Mac;
    std::span<const std::uint8_t> Salt;
    std::uint64_t Iterations = 1;
};

// The outer PFX structure. Every span points into the file's bytes, which must outlive it, or, for a
// string the file splits into segments (BER), into Buffers, which the copies of the structure share.
struct Pkcs12Structure {
    Pkcs12IntegrityMode Mode = Pkcs12IntegrityMode::None;
    // The authenticated safe: the bytes the MAC covers, or that the public-key signature covers.
    std::span<const std::uint8_t> AuthenticatedSafe;
    std::optional<Pkcs12MacData> MacData;
    std::shared_ptr<WipedBufferArena> Buffers;
};

// Decodes the PFX structure (DER or BER), which must take up every byte; DerFormatError otherwise.
[[nodiscard]] Pkcs12Structure DecodePfx(std::span<const std::uint8_t> bytes);

// DecodePfx with its failures refused as "not a PKCS#12 file" (the decoder's error kept as inner).
[[nodiscard]] Pkcs12Structure DecodePkcs12(std::span<const std::uint8_t> bytes);

} // namespace Korvane::Pallox::Core::Certificates
