#include "core/base/PalloxException.h"

#include <utility>

namespace Korvane::Pallox::Core::Base {

PalloxException::PalloxException(std::string code, const std::string& message)
    : std::runtime_error(message), code_(std::move(code)) {}

PalloxException::PalloxException(std::string code, const std::string& message, std::exception_ptr inner)
    : std::runtime_error(message), code_(std::move(code)), inner_(std::move(inner)) {}

PalloxException PalloxException::InvalidArgument(const std::string& message) {
    return {ErrorCodes::InvalidArgument, message};
}

} // namespace Korvane::Pallox::Core::Base
