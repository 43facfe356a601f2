#pragma once

#include "core/base/Text.h"

#include <string>

namespace Korvane::Pallox::Remote {

// The ASCII form of a host name: every label with a character beyond ASCII becomes "xn--" and its
// RFC 3492 encoding; ASCII letters are lower-cased. Labels are separated by ".".
[[nodiscard]] std::string AsciiHostName(Core::Base::TextView host);

} // namespace Korvane::Pallox::Remote
