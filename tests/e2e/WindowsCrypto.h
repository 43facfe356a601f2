#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Korvane::Pallox::Tests::Session {

// The browser's own cryptography, straight from the platform, so the host's answers are checked by code
// that is not the host's.
using Sha256Hash = std::array<std::uint8_t, 32>;

[[nodiscard]] Sha256Hash Sha256(std::span<const std::uint8_t> data);
[[nodiscard]] std::string Base64(std::span<const std::uint8_t> bytes);
// None when the text is not base64.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> FromBase64(const std::string& text);
// RSA PKCS#1 v1.5 over SHA-256 with the public key of the DER-encoded certificate.
[[nodiscard]] bool VerifiesWithCertificateKey(std::span<const std::uint8_t> certificateDer, const Sha256Hash& hash,
                                              std::span<const std::uint8_t> signature);

} // namespace Korvane::Pallox::Tests::Session
