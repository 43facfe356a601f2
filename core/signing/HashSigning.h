#pragma once

#include "core/base/Text.h"
#include "core/certificates/IPrivateKey.h"
#include "core/protocol/Messages.h"
#include "core/signing/ValidatedSignRequest.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The pure rules of a sign request, and the signing of one SHA-256 hash with its check. Each function has a
// source of its own.
namespace Korvane::Pallox::Core::Signing::HashSigning {

inline constexpr std::size_t MaxIdLength = 128;
inline constexpr std::size_t MaxHashes = 50;
inline constexpr std::size_t MaxDocumentNameLength = 260;

// The checks that turn the arguments of a sign request into a validated request. Stops at the first
// failing check: PalloxException "ERR_INVALID_ARGUMENT".
[[nodiscard]] ValidatedSignRequest ValidateSignRequest(const Protocol::SignArguments& arguments);

// The checks of a sign request that concern its hashes and document names, in the same order and with the
// same messages, for hashes that arrived as bytes.
[[nodiscard]] DecodedSignRequest ValidateDecodedHashes(const std::vector<DecodedHash>& hashes,
                                                       const std::vector<Base::Text>& documents);

// Standard base64 of exactly 32 bytes, else PalloxException "ERR_INVALID_ARGUMENT".
[[nodiscard]] Sha256Hash DecodeHash(const std::optional<Base::Text>& hash);

// The hash inside a DER SHA-256 DigestInfo, or none for anything else.
[[nodiscard]] std::optional<Sha256Hash> TryExtractSha256(std::span<const std::uint8_t> digestInfo) noexcept;

// RSA PKCS#1 v1.5 over SHA-256, then verified with the same key. A hash of any other length than 32 bytes
// is PalloxException "ERR_INVALID_ARGUMENT"; a signature that does not verify is PalloxException
// "ERR_SIGNING_FAILED"; the key's own failures pass through.
[[nodiscard]] std::vector<std::uint8_t> SignSha256(const Certificates::IPrivateKey& privateKey,
                                                   std::span<const std::uint8_t> sha256Hash);

} // namespace Korvane::Pallox::Core::Signing::HashSigning
