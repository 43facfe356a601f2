#pragma once

#include "core/certificates/Pkcs12Limits.h"

#include <exception>

namespace Korvane::Pallox::Core::Certificates {

// The loader's two refusals of a file it can read, each with the error that caused it as inner error;
// called while that error is being handled.
[[noreturn]] void ThrowPkcs12LimitExceeded(const Pkcs12LimitExceeded& error);
[[noreturn]] void ThrowPkcs12Unsupported(const std::exception& error);

} // namespace Korvane::Pallox::Core::Certificates
