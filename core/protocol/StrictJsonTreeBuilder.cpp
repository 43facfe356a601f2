/*
 * Builds a JSON tree from the parser's events. Scalars go straight to Insert, which hangs them on
 * the innermost open container or makes them the root; containers go through Open, which also
 * pushes them until their end event pops them. A member name waits in pendingName_ between its key
 * event and the value that follows. Handlers return true to keep the parser going, and refusals
 * leave as exceptions.
 */
#include "core/protocol/StrictJsonTreeBuilder.h"

#include "core/protocol/JsonFormatException.h"

#include <string_view>

namespace Korvane::Pallox::Core::Protocol {

namespace {

// The parser's messages start with an identifier in brackets that means nothing to the page.
std::string_view WithoutIdentifier(std::string_view message) {
    constexpr std::string_view Separator = "] ";
    const auto end = message.find(Separator);
    // Text without a leading bracket, or without "] ", is returned whole; "[id.101] bad input"
    // becomes "bad input".
    return message.starts_with('[') && end != std::string_view::npos ? message.substr(end + Separator.size()) : message;
}

} // namespace

bool StrictJsonTreeBuilder::null() {
    Insert(nullptr);
    return true;
}

bool StrictJsonTreeBuilder::boolean(bool value) {
    Insert(value);
    return true;
}

bool StrictJsonTreeBuilder::number_integer(JsonElement::number_integer_t value) {
    Insert(value);
    return true;
}

bool StrictJsonTreeBuilder::number_unsigned(JsonElement::number_unsigned_t value) {
    Insert(value);
    return true;
}

bool StrictJsonTreeBuilder::number_float(JsonElement::number_float_t value, const JsonElement::string_t& /*text*/) {
    Insert(value);
    return true;
}

bool StrictJsonTreeBuilder::string(JsonElement::string_t& value) {
    Insert(std::move(value));
    return true;
}

bool StrictJsonTreeBuilder::binary(JsonElement::binary_t& value) {
    Insert(JsonElement::binary(std::move(value)));
    return true;
}

bool StrictJsonTreeBuilder::start_object(std::size_t /*elements*/) {
    Open(JsonElement::object());
    return true;
}

bool StrictJsonTreeBuilder::key(JsonElement::string_t& name) {
    // The value of every earlier member is already in the tree (a container from its start), so the
    // object itself tells whether the name is taken.
    if (open_.back()->contains(name)) {
        throw JsonFormatException("duplicate member name '" + PrintableForDescription(name) + "'.");
    }
    // Insert uses this name up when the value arrives, a container included, so keys inside a
    // nested object cannot overwrite a name still needed.
    pendingName_ = std::move(name);
    return true;
}

bool StrictJsonTreeBuilder::end_object() {
    open_.pop_back();
    return true;
}

bool StrictJsonTreeBuilder::start_array(std::size_t /*elements*/) {
    Open(JsonElement::array());
    return true;
}

bool StrictJsonTreeBuilder::end_array() {
    open_.pop_back();
    return true;
}

bool StrictJsonTreeBuilder::parse_error(std::size_t /*position*/, const std::string& /*lastToken*/,
                                        const JsonElement::exception& error) {
    throw JsonFormatException(PrintableForDescription(WithoutIdentifier(error.what())));
}

// Returns the address of the stored value. Adding to an array may move its earlier elements, but
// those are closed by then: a container grows only while it is innermost, so the pointers in open_
// stay valid.
JsonElement* StrictJsonTreeBuilder::Insert(JsonElement value) {
    if (open_.empty()) {
        root_ = std::move(value);
        return &root_;
    }
    JsonElement& parent = *open_.back();
    if (parent.is_array()) {
        parent.push_back(std::move(value));
        return &parent.back();
    }
    return &parent.emplace(std::move(pendingName_), std::move(value)).first.value();
}

void StrictJsonTreeBuilder::Open(JsonElement container) {
    // Checked before inserting: with 64 containers open, the 65th is refused, while a scalar
    // inside the 64th is still accepted.
    if (open_.size() == MaxDepth) {
        throw JsonFormatException("nesting deeper than " + std::to_string(MaxDepth) + " levels.");
    }
    open_.push_back(Insert(std::move(container)));
}

} // namespace Korvane::Pallox::Core::Protocol
