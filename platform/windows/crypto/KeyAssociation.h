#pragma once

// clang-format off: the other platform headers need windows.h before them.
#include <windows.h>
// clang-format on

#include <wincrypt.h>

namespace Korvane::Pallox::Platform::Windows {

// Whether the certificate context names a private key (provider information or a key context); the key
// itself is not opened.
[[nodiscard]] bool HasAssociatedPrivateKey(PCCERT_CONTEXT certificate) noexcept;

} // namespace Korvane::Pallox::Platform::Windows
