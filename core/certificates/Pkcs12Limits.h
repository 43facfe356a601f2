#pragma once

#include "core/certificates/Pkcs12Contents.h"
#include "core/certificates/Pkcs12Structure.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace Korvane::Pallox::Core::Certificates {

// Bounds on the work and the size of one PKCS#12 import.
struct Pkcs12Limits {
    std::uint64_t MacIterations = 300'000;
    std::uint64_t KeyDerivationIterations = 300'000;
    std::uint64_t TotalKeyDerivationIterations = 1'000'000;
    std::size_t PrivateKeys = 200;
    std::size_t Certificates = 200;

    friend bool operator==(const Pkcs12Limits&, const Pkcs12Limits&) = default;
};

// A file beyond the limits; the message says which.
class Pkcs12LimitExceeded : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Checked before the MAC is computed, so a huge count costs nothing.
void CheckMacIterations(const Pkcs12Structure& pfx, const Pkcs12Limits& limits);
// Checked on what the file shows in the clear before anything is decrypted, and again on everything once
// the encrypted contents are, before the import.
void CheckContentLimits(const Pkcs12ContentSummary& summary, const Pkcs12Limits& limits);
// Checked after the import, on what the platform's reader returned.
void CheckImportedCounts(std::size_t certificates, std::size_t privateKeys, const Pkcs12Limits& limits);

} // namespace Korvane::Pallox::Core::Certificates
