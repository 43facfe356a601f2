#pragma once

#include "core/base/Text.h"
#include "core/signing/ValidatedSignRequest.h"

#include <optional>

namespace Korvane::Pallox::Core::Signing {

// The decoding of one base64 hash of a sign request; part of HashSigning.
class HashDecoding {
public:
    // Standard base64 of exactly 32 bytes, else PalloxException "ERR_INVALID_ARGUMENT".
    [[nodiscard]] static Sha256Hash DecodeHash(const std::optional<Base::Text>& hash);
};

} // namespace Korvane::Pallox::Core::Signing
