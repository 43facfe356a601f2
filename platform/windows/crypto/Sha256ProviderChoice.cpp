#include "platform/windows/crypto/Sha256ProviderChoice.h"

#include <algorithm>
#include <array>

namespace Korvane::Pallox::Platform::Windows {
namespace {

// NTE_BAD_ALGID: the provider does not know the algorithm.
constexpr std::int32_t UnknownAlgorithm = static_cast<std::int32_t>(0x80090008U);

// As each names itself; the AES provider is not among them, since it hashes SHA-256 itself.
constexpr std::array<std::string_view, 5> SoftwareRsaProviders{
    "Microsoft Base Cryptographic Provider v1.0",    "Microsoft Enhanced Cryptographic Provider v1.0",
    "Microsoft Strong Cryptographic Provider",       "Microsoft RSA Signature Cryptographic Provider",
    "Microsoft RSA SChannel Cryptographic Provider",
};

} // namespace

bool ReopensInAesProvider(std::int32_t ownHashFailure, std::string_view providerName) noexcept {
    return ownHashFailure == UnknownAlgorithm &&
           std::ranges::find(SoftwareRsaProviders, providerName) != SoftwareRsaProviders.end();
}

} // namespace Korvane::Pallox::Platform::Windows
