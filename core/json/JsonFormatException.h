#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace Korvane::Pallox::Core::Json {

// Every refusal of the reader's rules; the description is printable ASCII so that it can travel in an
// error answer as it is.
class JsonFormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text holding more values than the reader's settings allow: not a fault of its form but of its size, so
// that a reader which takes a text that is no JSON as text still refuses it.
class JsonTooLargeException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A piece of the input (a member name, the parser's last token) made fit for a fault description: bytes
// outside printable ASCII become '?', since the input may be neither UTF-8 nor printable.
[[nodiscard]] std::string PrintableForDescription(std::string_view raw);

} // namespace Korvane::Pallox::Core::Json
