#pragma once

#include <stdexcept>

namespace Korvane::Pallox::Core::Base {

// A text or bytes that should have a known form (a number, base64, a file layout) do not.
class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Korvane::Pallox::Core::Base
