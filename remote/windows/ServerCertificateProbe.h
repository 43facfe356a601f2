#pragma once

#include "platform/win32/UniqueHandles.h"
#include "remote/windows/Redirects.h"
#include "remote/windows/RequestBounds.h"

namespace Korvane::Pallox::Remote {

// The certificate a server presents in a TLS handshake that the transport makes on a connection of its own
// and ends there, so that the certificate can be judged before any byte of a request is sent. Its store
// holds every certificate the server presented. Failures go through the bounds' failures.
[[nodiscard]] Platform::Win32::UniqueCertContext PresentedServerCertificate(const HttpOrigin& origin,
                                                                            const RequestBounds& bounds);

} // namespace Korvane::Pallox::Remote
