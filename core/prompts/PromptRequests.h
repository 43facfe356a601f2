#pragma once

#include "core/base/Text.h"

#include <cstdint>
#include <vector>

namespace Korvane::Pallox::Core::Prompts {

// Language codes below are those of the request: two lower-case ASCII letters, "pt" when the page sent none.

// One signing request to confirm. The display names are already sanitized.
struct SignConfirmationRequest {
    Base::Text Origin;
    Base::Text CertificateSubject;
    Base::Text CertificateIssuer;
    std::vector<Base::Text> Documents;
    Base::Text Language;

    bool operator==(const SignConfirmationRequest&) const = default;
};

// One password question for a PKCS#12 file; Attempt counts from 1.
struct PasswordRequest {
    Base::Text FileName;
    std::int32_t Attempt = 0;
    std::int32_t MaxAttempts = 0;
    bool PreviousAttemptWrong = false;
    Base::Text Language;

    bool operator==(const PasswordRequest&) const = default;
};

// What the signing window shows while a store key signs.
struct SigningActivityRequest {
    Base::Text Origin;
    std::int32_t DocumentCount = 0;
    Base::Text Language;

    bool operator==(const SigningActivityRequest&) const = default;
};

} // namespace Korvane::Pallox::Core::Prompts
