#pragma once

// clang-format off: the other platform headers need windows.h before them.
#include <windows.h>
// clang-format on

#include "core/signing/CryptographicException.h"

#include <string>

namespace Korvane::Pallox::Core::Signing {

// The system's message for an HRESULT as FormatMessageW gives it, without the trailing line break;
// "Unknown error (0x...)" when the system has none.
[[nodiscard]] std::string SystemErrorMessage(HRESULT hResult);

[[nodiscard]] CryptographicException CryptographicErrorFromHResult(HRESULT hResult);
// For CryptoAPI calls, which report through GetLastError.
[[nodiscard]] CryptographicException CryptographicErrorFromLastError();

} // namespace Korvane::Pallox::Core::Signing
