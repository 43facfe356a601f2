/*
 * Recognises the DER encoding of a SHA-256 DigestInfo by its length and fixed prefix, then copies
 * out the 32 hash bytes behind that prefix.
 */
#include "core/signing/HashSigning.h"

#include <algorithm>
#include <array>

namespace Korvane::Pallox::Core::Signing::HashSigning {

namespace {

// The DER prefix of a SHA-256 DigestInfo (RFC 8017, section 9.2, note 1).
constexpr std::array<std::uint8_t, 19> Sha256DigestInfoPrefix = {
    0x30, 0x31, 0x30, 0x0d, 0x06, 0x09, 0x60, 0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x02, 0x01, 0x05, 0x00, 0x04, 0x20};

} // namespace

std::optional<Sha256Hash> TryExtractSha256(std::span<const std::uint8_t> digestInfo) noexcept {
    Sha256Hash hash{};
    // The length, 19 + 32 = 51, is compared first, so that std::equal can't read past the end of a
    // shorter input.
    if (digestInfo.size() != Sha256DigestInfoPrefix.size() + hash.size() ||
        !std::equal(Sha256DigestInfoPrefix.begin(), Sha256DigestInfoPrefix.end(), digestInfo.begin())) {
        return std::nullopt;
    }
    std::copy(digestInfo.begin() + Sha256DigestInfoPrefix.size(), digestInfo.end(), hash.begin());
    return hash;
}

} // namespace Korvane::Pallox::Core::Signing::HashSigning
