#pragma once

#include "core/certificates/Certificate.h"

#include <memory>
#include <vector>

namespace Korvane::Pallox::Core::Certificates {

struct StoreCloser {
    void operator()(void* store) const noexcept { CertCloseStore(store, 0); }
};

// Owns an open certificate store.
using StoreHandle = std::unique_ptr<void, StoreCloser>;

// Every certificate of the store, each in an owner of its own, in the store's order.
[[nodiscard]] std::vector<Certificate> CopyStoreCertificates(HCERTSTORE store);

} // namespace Korvane::Pallox::Core::Certificates
