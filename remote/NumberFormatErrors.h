#pragma once

#include <stdexcept>
#include <string>

namespace Korvane::Pallox::Remote {

// A text that should be a number, or base64, does not have that form.
class FormatException : public std::runtime_error {
public:
    explicit FormatException(const std::string& message) : std::runtime_error(message) {}
};

// A number of the right form lies outside the range of its type.
class OverflowException : public std::runtime_error {
public:
    explicit OverflowException(const std::string& message) : std::runtime_error(message) {}
};

} // namespace Korvane::Pallox::Remote
