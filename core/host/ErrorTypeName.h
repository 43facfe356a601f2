#pragma once

#include <exception>
#include <string>

namespace Korvane::Pallox::Core::Host {

// The short name of a failure's type, as diagnostics show it: the project's exception classes by their
// own names, the standard ones as "runtime_error", "bad_alloc" and so on; anything else is "exception".
[[nodiscard]] std::string ErrorTypeName(const std::exception_ptr& failure);

} // namespace Korvane::Pallox::Core::Host
