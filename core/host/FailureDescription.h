#pragma once

#include <exception>
#include <string>

namespace Korvane::Pallox::Core::Host {

// The name of the failure's type without its namespaces ("IOException", "runtime_error"), for the
// diagnostics and answers that name an unexpected failure. An empty pointer gives an empty name.
[[nodiscard]] std::string FailureTypeName(const std::exception_ptr& failure);

// The failure's own message: what() of a standard exception, empty for anything else.
[[nodiscard]] std::string FailureMessage(const std::exception_ptr& failure);

// The namespace-free tail of a qualified C++ type name; qualifiers inside template arguments stay.
[[nodiscard]] std::string UnqualifiedTypeName(const std::string& qualifiedName);

} // namespace Korvane::Pallox::Core::Host
