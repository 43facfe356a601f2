#pragma once

#include <stdexcept>
#include <string>

namespace Korvane::Pallox::Remote {

// A number of the right form lies outside the range of its type.
class OverflowException : public std::runtime_error {
public:
    explicit OverflowException(const std::string& message) : std::runtime_error(message) {}
};

} // namespace Korvane::Pallox::Remote
