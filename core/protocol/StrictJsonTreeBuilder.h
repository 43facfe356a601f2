#pragma once

#include "core/protocol/Messages.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Korvane::Pallox::Core::Protocol {

// SAX handler that builds the parsed tree while refusing what the parser alone lets through: nesting
// deeper than MaxDepth and a member name repeated within one object. Every refusal, the parser's own
// included, is thrown as JsonFormatException.
class StrictJsonTreeBuilder {
public:
    // Objects and arrays together; the outermost value is level 1.
    static constexpr std::size_t MaxDepth = 64;

    bool null();
    bool boolean(bool value);
    bool number_integer(JsonElement::number_integer_t value);
    bool number_unsigned(JsonElement::number_unsigned_t value);
    bool number_float(JsonElement::number_float_t value, const JsonElement::string_t& text);
    bool string(JsonElement::string_t& value);
    bool binary(JsonElement::binary_t& value);
    bool start_object(std::size_t elements);
    bool key(JsonElement::string_t& name);
    bool end_object();
    bool start_array(std::size_t elements);
    bool end_array();
    bool parse_error(std::size_t position, const std::string& lastToken, const JsonElement::exception& error);

    // The finished tree; only meaningful once the parse has succeeded.
    [[nodiscard]] JsonElement TakeRoot() { return std::move(root_); }

private:
    JsonElement* Insert(JsonElement value);
    void Open(JsonElement container);

    JsonElement root_;
    // The open objects and arrays, innermost last; each points into root_.
    std::vector<JsonElement*> open_;
    std::string pendingName_;
};

} // namespace Korvane::Pallox::Core::Protocol
