#pragma once

#include <cstdint>

namespace Korvane::Pallox::Core::Certificates {

// Why a certificate may not be offered for signing; None when it may.
enum class CertificateRejection : std::int32_t {
    None = 0,
    NoPrivateKey = 1,
    NotRsa = 2,
    NotValidNow = 3,
    KeyUsageWithoutNonRepudiation = 4,
    Unreadable = 5,
};

} // namespace Korvane::Pallox::Core::Certificates
