#pragma once

#include "core/protocol/Messages.h"
#include "core/protocol/Text.h"
#include "core/signing/ValidatedSignRequest.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Korvane::Pallox::Core::Signing {

class RsaPrivateKey;

// The pure rules of a sign request, and the signing of one SHA-256 hash with its check.
class HashSigning {
public:
    static constexpr std::size_t MaxIdLength = 128;
    static constexpr std::size_t MaxHashes = 50;
    static constexpr std::size_t MaxDocumentNameLength = 260;

    // Stops at the first failing check: PalloxException "ERR_INVALID_ARGUMENT".
    [[nodiscard]] static ValidatedSignRequest ValidateSignRequest(const Protocol::SignArguments& arguments);
    // Standard base64 of exactly 32 bytes, else PalloxException "ERR_INVALID_ARGUMENT".
    [[nodiscard]] static Sha256Hash DecodeHash(const std::optional<Protocol::Text>& hash);
    // The hash inside a DER SHA-256 DigestInfo, or none for anything else.
    [[nodiscard]] static std::optional<Sha256Hash> TryExtractSha256(std::span<const std::uint8_t> digestInfo) noexcept;

    // RSA PKCS#1 v1.5 over SHA-256, then verified with the same key. A signature that does not verify is
    // PalloxException "ERR_SIGNING_FAILED"; the key's own failures pass through. Windows only.
    [[nodiscard]] static std::vector<std::uint8_t> SignSha256(const RsaPrivateKey& privateKey,
                                                              std::span<const std::uint8_t> sha256Hash);
};

} // namespace Korvane::Pallox::Core::Signing
