#pragma once

#include "core/certificates/IPrivateKey.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Korvane::Pallox::Core::Signing {

// The signing of one SHA-256 hash with its check; part of HashSigning.
class Sha256Signing {
public:
    // RSA PKCS#1 v1.5 over SHA-256, then verified with the same key. A hash of any other length than 32
    // bytes is PalloxException "ERR_INVALID_ARGUMENT"; a signature that does not verify is PalloxException
    // "ERR_SIGNING_FAILED"; the key's own failures pass through.
    [[nodiscard]] static std::vector<std::uint8_t> SignSha256(const Certificates::IPrivateKey& privateKey,
                                                              std::span<const std::uint8_t> sha256Hash);
};

} // namespace Korvane::Pallox::Core::Signing
