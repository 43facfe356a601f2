#pragma once

#include <cstdint>

namespace Korvane::Pallox::Core::Certificates {

// Store: the user's certificate store (the key may be on a smart card); File: a PKCS#12 file.
enum class CertificateOrigin : std::int32_t { Store = 0, File = 1 };

} // namespace Korvane::Pallox::Core::Certificates
