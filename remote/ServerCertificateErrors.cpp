/*
 * A missing certificate or a wrong name rejects before the chain is looked at, and short-circuit
 * evaluation leaves the callback uncalled when the chain has no errors.
 */
#include "remote/ServerCertificateErrors.h"

namespace Korvane::Pallox::Remote {

bool ValidateServerCertificate(const ServerCertificateErrors& errors,
                               const std::function<bool()>& buildsWithExtraRoots) {
    if (errors.NotAvailable || errors.NameMismatch) {
        return false;
    }
    return !errors.ChainErrors || buildsWithExtraRoots();
}

} // namespace Korvane::Pallox::Remote
