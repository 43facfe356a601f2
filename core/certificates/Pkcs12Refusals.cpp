/*
 * Both functions wrap the error being handled in an InvalidArgument PalloxException, with a fixed
 * prefix before the error's own text. Outside a catch block std::current_exception() is null, and
 * the inner error would be lost.
 */
#include "core/certificates/Pkcs12Refusals.h"

#include "core/base/PalloxException.h"

#include <string>

namespace Korvane::Pallox::Core::Certificates {

void ThrowPkcs12LimitExceeded(const Pkcs12LimitExceeded& error) {
    throw Base::PalloxException(Base::ErrorCodes::InvalidArgument,
                                std::string("Unsupported PKCS#12 file (exceeds the loader limits): ") + error.what(),
                                std::current_exception());
}

void ThrowPkcs12Unsupported(const std::exception& error) {
    throw Base::PalloxException(Base::ErrorCodes::InvalidArgument,
                                std::string("Unsupported PKCS#12 file: ") + error.what(), std::current_exception());
}

} // namespace Korvane::Pallox::Core::Certificates
