#pragma once

// windows.h must come first: wincrypt.h relies on its types.
// clang-format off
#include <windows.h>
#include <wincrypt.h>
// clang-format on

namespace Korvane::Pallox::Core::Certificates {

// Whether the certificate context names a private key (provider information or a key context); the key
// itself is not opened.
[[nodiscard]] bool HasAssociatedPrivateKey(PCCERT_CONTEXT certificate) noexcept;

} // namespace Korvane::Pallox::Core::Certificates
