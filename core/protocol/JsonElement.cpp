/*
 * Builds JSON values and looks up object members. Each factory starts from a null element, sets
 * the kind and fills only the field that kind uses, leaving the others empty. The defaulted
 * equality relies on this, since it compares every field whatever the kind.
 */
#include "core/protocol/JsonElement.h"

#include <algorithm>
#include <utility>

namespace Korvane::Pallox::Core::Protocol {

JsonElement JsonElement::Boolean(bool value) {
    JsonElement element;
    element.kind_ = value ? Kind::True : Kind::False;
    return element;
}

// The text is stored without any check, so the caller must pass a valid JSON number. Because texts
// are compared, 1.0 and 1 are different elements.
JsonElement JsonElement::Number(std::string text) {
    JsonElement element;
    element.kind_ = Kind::Number;
    element.scalar_ = std::move(text);
    return element;
}

JsonElement JsonElement::String(std::string utf8) {
    JsonElement element;
    element.kind_ = Kind::String;
    element.scalar_ = std::move(utf8);
    return element;
}

JsonElement JsonElement::Array() {
    return Array({});
}

JsonElement JsonElement::Array(std::vector<JsonElement> elements) {
    JsonElement element;
    element.kind_ = Kind::Array;
    element.elements_ = std::move(elements);
    return element;
}

JsonElement JsonElement::Object() {
    return Object(std::vector<Member>());
}

JsonElement JsonElement::Object(std::vector<Member> members) {
    JsonElement element;
    element.kind_ = Kind::Object;
    element.members_ = std::move(members);
    return element;
}

// With duplicate names the first member wins. An element that is not an object has no members and
// gives null. The pointer refers into this element and must not be used after it is changed or
// destroyed.
const JsonElement* JsonElement::Find(std::string_view name) const noexcept {
    const auto member = std::find_if(members_.begin(), members_.end(),
                                     [name](const Member& candidate) { return candidate.Name == name; });
    return member == members_.end() ? nullptr : &member->Value;
}

} // namespace Korvane::Pallox::Core::Protocol
