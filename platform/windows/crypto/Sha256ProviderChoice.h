#pragma once

#include <cstdint>
#include <string_view>

namespace Korvane::Pallox::Platform::Windows {

// Whether a CryptoAPI key whose own provider refused to create a SHA-256 hash (with ownHashFailure, an
// HRESULT) is reopened by its container's name in the system's enhanced RSA and AES provider. A container
// belongs to its own provider: only the system's older software RSA providers, which lack SHA-256 and
// share their containers with the AES provider, qualify, and only when the algorithm itself was the
// refusal. A smart card's container exists in its vendor's provider alone.
[[nodiscard]] bool ReopensInAesProvider(std::int32_t ownHashFailure, std::string_view providerName) noexcept;

} // namespace Korvane::Pallox::Platform::Windows
