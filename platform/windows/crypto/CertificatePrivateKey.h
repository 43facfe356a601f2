#pragma once

#include "core/certificates/IPrivateKey.h"

// clang-format off: the other platform headers need windows.h before them.
#include <windows.h>
// clang-format on

#include <memory>
#include <wincrypt.h>

namespace Korvane::Pallox::Platform::Windows {

// The certificate's RSA private key, whichever of the two platform key kinds holds it (a CngRsaKey or a
// CryptoApiRsaKey). Null when the certificate has no private key or its key is not RSA. A failure while
// opening an existing key throws CryptographicException. The key's provider may ask for a PIN or a card
// meanwhile, in a prompt that belongs to promptWindow when that is not null.
[[nodiscard]] std::unique_ptr<Core::Certificates::IPrivateKey> OpenCertificatePrivateKey(PCCERT_CONTEXT certificate,
                                                                                         HWND promptWindow);

} // namespace Korvane::Pallox::Platform::Windows
