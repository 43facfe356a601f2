#pragma once

#include <stdexcept>
#include <string>

namespace Korvane::Pallox::Remote {

// A text that should be an absolute http or https URI is not one. The message never holds the text:
// a link carries the sign code, an address may carry user information.
class UriFormatException : public std::runtime_error {
public:
    explicit UriFormatException(const std::string& message) : std::runtime_error(message) {}
};

} // namespace Korvane::Pallox::Remote
