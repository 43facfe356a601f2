#pragma once

#include <functional>

namespace Korvane::Pallox::Remote {

// What the TLS layer found wrong with the server certificate under the system's trust.
struct ServerCertificateErrors {
    // No certificate was presented.
    bool NotAvailable = false;
    // The certificate does not name the host.
    bool NameMismatch = false;
    // The certificate does not chain to a trusted root (or the chain has other faults, such as dates).
    bool ChainErrors = false;
};

// With extra roots configured: a certificate the system trusts is accepted; one whose only fault is its
// chain is accepted exactly when it chains to the extra roots alone (buildsWithExtraRoots, called only
// then); any other fault rejects it.
[[nodiscard]] bool ValidateServerCertificate(const ServerCertificateErrors& errors,
                                             const std::function<bool()>& buildsWithExtraRoots);

} // namespace Korvane::Pallox::Remote
