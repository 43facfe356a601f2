#include "core/base/PalloxException.h"
#include "core/signing/Base64Decoder.h"
#include "core/signing/HashSigning.h"

#include <algorithm>
#include <array>

namespace Korvane::Pallox::Core::Signing::HashSigning {

namespace {

// Room for a little more than a SHA-256 hash, so that longer text is refused without decoding it all.
constexpr std::size_t DecodeBufferSize = 35;

} // namespace

Sha256Hash DecodeHash(const std::optional<Base::Text>& hash) {
    if (!hash.has_value() || hash->empty()) {
        throw Base::PalloxException::InvalidArgument("hash is required.");
    }
    std::array<std::uint8_t, DecodeBufferSize> buffer{};
    const std::optional<std::size_t> length = DecodeBase64(*hash, buffer);
    Sha256Hash result{};
    if (length != result.size()) {
        throw Base::PalloxException::InvalidArgument("hash must be exactly 32 bytes (SHA-256), base64.");
    }
    std::copy_n(buffer.begin(), result.size(), result.begin());
    return result;
}

} // namespace Korvane::Pallox::Core::Signing::HashSigning
