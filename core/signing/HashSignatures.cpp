/*
 * Signs the hashes of a request one after another with a function from the caller and pairs each
 * base64 signature with the id of its hash. A CryptographicException from that function becomes a
 * PalloxException that carries the original as its inner error; the entries collected so far are
 * local and are dropped with it.
 */
#include "core/signing/HashSignatures.h"

#include "core/base/PalloxException.h"
#include "core/certificates/CryptographicException.h"
#include "core/signing/Base64Encoder.h"

#include <cstdio>
#include <string>

namespace Korvane::Pallox::Core::Signing {

namespace {

// ERROR_CANCELLED as an HRESULT, and the smart card's own "cancelled by the user".
constexpr std::uint32_t CancelledHResult = 0x800704C7U;
constexpr std::uint32_t SmartCardCancelledHResult = 0x8010006EU;

std::string EightHexDigits(std::uint32_t value) {
    // Eight digits and the terminating zero; %08X pads on the left, so 0xABCD becomes "0000ABCD".
    char digits[9] = {};
    std::snprintf(digits, sizeof digits, "%08X", value);
    return digits;
}

// Call inside the handler of the failure, so that it stays the inner error.
Base::PalloxException SigningFailure(const Certificates::CryptographicException& failure) {
    // Made unsigned to match the constants, whose top bit is set: as a signed 32-bit value such an
    // HRESULT is negative.
    const auto hResult = static_cast<std::uint32_t>(failure.HResult());
    if (hResult == CancelledHResult || hResult == SmartCardCancelledHResult) {
        return {Base::ErrorCodes::UserCancelled, "The user cancelled the PIN prompt.", std::current_exception()};
    }
    return {Base::ErrorCodes::SigningFailed, "Signing failed (0x" + EightHexDigits(hResult) + "): " + failure.Message(),
            std::current_exception()};
}

} // namespace

std::vector<Protocol::SignatureEntry> SignEachHash(const std::vector<ValidatedHash>& hashes,
                                                   const HashSigner& signHash) {
    std::vector<Protocol::SignatureEntry> entries;
    entries.reserve(hashes.size());
    for (const auto& hash : hashes) {
        try {
            entries.push_back({hash.Id, EncodeBase64(signHash(hash.Hash))});
        } catch (const Certificates::CryptographicException& failure) {
            throw SigningFailure(failure);
        }
    }
    return entries;
}

} // namespace Korvane::Pallox::Core::Signing
