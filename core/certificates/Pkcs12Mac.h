#pragma once

#include "core/base/SecretText.h"
#include "core/certificates/Pkcs12Crypto.h"
#include "core/certificates/Pkcs12Structure.h"
#include "core/certificates/WipedBuffer.h"

#include <cstdint>
#include <memory>
#include <span>

namespace Korvane::Pallox::Core::Certificates {

// The MAC key of a file's MAC parameters (digest, salt, iterations) and one password (null: the absent
// password), derived once; it checks the file's MAC and computes the MAC of rebuilt contents.
class Pkcs12MacKey {
public:
    // Throws std::invalid_argument when the MAC's digest is not supported.
    Pkcs12MacKey(const Pkcs12MacData& parameters, const Base::SecretText* password, const IPkcs12Crypto& crypto);

    [[nodiscard]] WipedBuffer<std::uint8_t> Compute(std::span<const std::uint8_t> data) const;
    // Compares in full, whatever differs first.
    [[nodiscard]] bool Verifies(std::span<const std::uint8_t> data, std::span<const std::uint8_t> mac) const;

private:
    std::unique_ptr<IPkcs12Digest> digest_;
    WipedBuffer<std::uint8_t> key_;
};

// Whether the password MAC of the file verifies with this password; false when the file has no MAC.
// Throws std::invalid_argument when the MAC's digest is not supported.
[[nodiscard]] bool Pkcs12MacVerifies(const Pkcs12Structure& pfx, const Base::SecretText* password,
                                     const IPkcs12Crypto& crypto);

} // namespace Korvane::Pallox::Core::Certificates
