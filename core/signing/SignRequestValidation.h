#pragma once

#include "core/protocol/Messages.h"
#include "core/signing/ValidatedSignRequest.h"

#include <cstddef>

namespace Korvane::Pallox::Core::Signing {

// The checks that turn the arguments of a sign request into a validated request; part of HashSigning.
class SignRequestValidation {
public:
    static constexpr std::size_t MaxIdLength = 128;
    static constexpr std::size_t MaxHashes = 50;
    static constexpr std::size_t MaxDocumentNameLength = 260;

    // Stops at the first failing check: PalloxException "ERR_INVALID_ARGUMENT".
    [[nodiscard]] static ValidatedSignRequest ValidateSignRequest(const Protocol::SignArguments& arguments);
};

} // namespace Korvane::Pallox::Core::Signing
