#pragma once

#include "core/certificates/ICertificate.h"
#include "platform/win32/UniqueHandles.h"

#include <memory>
#include <vector>

namespace Korvane::Pallox::Platform::Windows {

// Every certificate of the store, each in an owner of its own, in the store's order.
[[nodiscard]] std::vector<std::unique_ptr<Core::Certificates::ICertificate>> CopyStoreCertificates(HCERTSTORE store);

} // namespace Korvane::Pallox::Platform::Windows
