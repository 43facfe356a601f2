#pragma once

#include "core/certificates/CertificateOrigin.h"
#include "core/certificates/CertificateSession.h"
#include "core/certificates/ICertificate.h"
#include "core/protocol/Messages.h"

#include <chrono>
#include <memory>
#include <vector>

namespace Korvane::Pallox::Core::Host {

// Registers, in the given order, the candidates that may sign at now and lists them with their session
// ids; the others are released at once. When the session refuses one, those registered before it stay.
[[nodiscard]] std::vector<Protocol::CertificateEntry>
RegisterAccepted(std::vector<std::unique_ptr<Certificates::ICertificate>> candidates,
                 Certificates::CertificateOrigin origin, std::chrono::system_clock::time_point now,
                 Certificates::CertificateSession& session);

} // namespace Korvane::Pallox::Core::Host
