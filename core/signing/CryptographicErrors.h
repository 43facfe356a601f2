#pragma once

// clang-format off: the other platform headers need windows.h before them.
#include <windows.h>
// clang-format on

#include "core/signing/CryptographicException.h"

#include <string>

namespace Korvane::Pallox::Core::Signing {

[[nodiscard]] CryptographicException CryptographicErrorFromHResult(HRESULT hResult);
// For CryptoAPI calls, which report through GetLastError.
[[nodiscard]] CryptographicException CryptographicErrorFromLastError();

} // namespace Korvane::Pallox::Core::Signing
