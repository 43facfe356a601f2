#pragma once

#include <stdexcept>

namespace Korvane::Pallox::Platform::Windows {

// Bytes that should hold a known file layout do not.
class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Korvane::Pallox::Platform::Windows
