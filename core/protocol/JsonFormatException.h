#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace Korvane::Pallox::Core::Protocol {

// Every refusal of the protocol's JSON reading rules; the description is printable ASCII so that it can
// travel in an error answer as it is.
class JsonFormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A piece of the input (a member name, the parser's last token) made fit for a fault description: bytes
// outside printable ASCII become '?', since the input may be neither UTF-8 nor printable.
[[nodiscard]] std::string PrintableForDescription(std::string_view raw);

} // namespace Korvane::Pallox::Core::Protocol
