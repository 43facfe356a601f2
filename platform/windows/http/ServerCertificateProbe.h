#pragma once

#include "platform/windows/UniqueHandles.h"
#include "platform/windows/http/Redirects.h"
#include "platform/windows/http/RequestBounds.h"

namespace Korvane::Pallox::Platform::Windows::Http {

// The certificate a server presents in a TLS handshake that the transport makes on a connection of its own
// and ends there, so that the certificate can be judged before any byte of a request is sent. Its store
// holds every certificate the server presented. Failures go through the bounds' failures.
[[nodiscard]] UniqueCertContext PresentedServerCertificate(const HttpOrigin& origin, const RequestBounds& bounds);

} // namespace Korvane::Pallox::Platform::Windows::Http
