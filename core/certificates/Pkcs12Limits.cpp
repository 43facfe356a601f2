/*
 * Compares the counts found in a PKCS#12 file with the limits and throws at the first one that is
 * above, with a message giving the count and its limit. A count equal to its limit passes.
 */
#include "core/certificates/Pkcs12Limits.h"

#include <string>

namespace Korvane::Pallox::Core::Certificates {
namespace {

void Check(std::uint64_t value, std::uint64_t limit, const char* what) {
    if (value > limit) {
        throw Pkcs12LimitExceeded(std::string(what) + " " + std::to_string(value) + " is above the limit of " +
                                  std::to_string(limit) + ".");
    }
}

} // namespace

void CheckMacIterations(const Pkcs12Structure& pfx, const Pkcs12Limits& limits) {
    // A file without MAC data has no MAC iterations to bound.
    if (pfx.MacData) {
        Check(pfx.MacData->Iterations, limits.MacIterations, "The MAC iteration count");
    }
}

void CheckContentLimits(const Pkcs12ContentSummary& summary, const Pkcs12Limits& limits) {
    std::uint64_t total = 0;
    for (const std::uint64_t iterations : summary.KeyDerivationIterations) {
        // Checking each count before adding it, and the total right after, stops the sum early.
        // Under the defaults four counts of 300,000 pass singly, but the fourth brings the total
        // to 1,200,000 and is refused.
        Check(iterations, limits.KeyDerivationIterations, "A key-derivation iteration count");
        total += iterations;
        Check(total, limits.TotalKeyDerivationIterations, "The total of the key-derivation iteration counts");
    }
    Check(summary.PrivateKeys, limits.PrivateKeys, "The number of private keys");
    Check(summary.Certificates, limits.Certificates, "The number of certificates");
}

void CheckImportedCounts(std::size_t certificates, std::size_t privateKeys, const Pkcs12Limits& limits) {
    // Keys come first, so a file above both limits is reported for its keys.
    Check(privateKeys, limits.PrivateKeys, "The number of private keys");
    Check(certificates, limits.Certificates, "The number of certificates");
}

} // namespace Korvane::Pallox::Core::Certificates
