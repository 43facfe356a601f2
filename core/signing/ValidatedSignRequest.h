#pragma once

#include "core/base/Text.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace Korvane::Pallox::Core::Signing {

using Sha256Hash = std::array<std::uint8_t, 32>;

// One hash of a sign request after validation.
struct ValidatedHash {
    Base::Text Id;
    Sha256Hash Hash;
    bool operator==(const ValidatedHash&) const = default;
};

// A sign request after validation. Documents are the request's names as given (a copy of its list);
// they are only shown to the user and are paired with the hashes by count alone.
struct ValidatedSignRequest {
    Base::Text CertificateId;
    std::vector<ValidatedHash> Hashes;
    std::vector<Base::Text> Documents;
    bool operator==(const ValidatedSignRequest&) const = default;
};

// One hash that arrived as bytes (a DigestInfo value of the remote sign command), with the id its sender
// gave it, before the checks.
struct DecodedHash {
    std::optional<Base::Text> Id;
    Sha256Hash Hash;
};

// Hashes that arrived as bytes and the names of their documents, after the checks of a sign request that
// concern them.
struct DecodedSignRequest {
    std::vector<ValidatedHash> Hashes;
    std::vector<Base::Text> Documents;
};

} // namespace Korvane::Pallox::Core::Signing
