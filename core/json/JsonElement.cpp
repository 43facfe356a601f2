/*
 * Builds and extends JSON values as a kind tag with three stores: scalar text, elements and
 * members. A factory fills at most the store of its kind and leaves the others empty, which is why
 * Find on an array simply meets an empty list. Number and Object check their input before they
 * create an element, and Append and Add check before they change one, so a refusal leaves no
 * half-built value. Integer and the UTF-16 form of String go through the other factories and so
 * share their rules.
 */
#include "core/json/JsonElement.h"

#include "core/base/ArgumentErrors.h"
#include "core/json/JsonStrings.h"
#include "core/json/JsonTokens.h"

#include <algorithm>
#include <utility>

namespace Korvane::Pallox::Core::Json {

namespace {

// Pairwise for the small objects that messages and bodies hold, so that they need no allocation; through
// sorted views beyond, so that a huge object cannot make this quadratic.
bool HasRepeatedName(const std::vector<JsonElement::Member>& members) {
    constexpr std::size_t PairwiseUpTo = 16;
    if (members.size() <= PairwiseUpTo) {
        for (auto member = members.begin(); member != members.end(); ++member) {
            // Starting at the next member keeps a name from matching itself; the last member meets
            // an empty range.
            if (std::any_of(std::next(member), members.end(),
                            [&](const JsonElement::Member& other) { return other.Name == member->Name; })) {
                return true;
            }
        }
        return false;
    }
    // The views borrow the names from members, so sorting them leaves the member order alone.
    std::vector<std::string_view> names;
    names.reserve(members.size());
    for (const JsonElement::Member& member : members) {
        names.emplace_back(member.Name);
    }
    std::sort(names.begin(), names.end());
    // Equal names are neighbours once sorted, as in m1, m7, m7, so one pass over the pairs is
    // enough.
    return std::adjacent_find(names.begin(), names.end()) != names.end();
}

} // namespace

JsonElement JsonElement::Boolean(bool value) {
    JsonElement element;
    element.kind_ = value ? Kind::True : Kind::False;
    return element;
}

JsonElement JsonElement::Number(std::string text) {
    if (!IsJsonNumber(text)) {
        throw Base::ArgumentException("The text is not a JSON number.", "text");
    }
    JsonElement element;
    element.kind_ = Kind::Number;
    element.scalar_ = std::move(text);
    return element;
}

JsonElement JsonElement::Integer(std::int64_t value) {
    // The decimal text of an integer, such as -5, fits the number grammar, so Number does not
    // refuse it.
    return Number(std::to_string(value));
}

JsonElement JsonElement::String(std::string utf8) {
    JsonElement element;
    element.kind_ = Kind::String;
    element.scalar_ = std::move(utf8);
    return element;
}

JsonElement JsonElement::String(Base::TextView text) {
    return String(JsonStringOf(text));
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
    if (HasRepeatedName(members)) {
        throw Base::ArgumentException("A member name appears twice.", "members");
    }
    JsonElement element;
    element.kind_ = Kind::Object;
    element.members_ = std::move(members);
    return element;
}

bool JsonElement::IsValue() const noexcept {
    return kind_ == Kind::False || kind_ == Kind::True || kind_ == Kind::Number || kind_ == Kind::String;
}

Base::Text JsonElement::Utf16() const {
    return TextOfJsonString(scalar_);
}

const JsonElement* JsonElement::Find(std::string_view name) const noexcept {
    const auto member = std::find_if(members_.begin(), members_.end(),
                                     [name](const Member& candidate) { return candidate.Name == name; });
    // The pointer leads into members_, so a later Add that makes the vector reallocate invalidates
    // it.
    return member == members_.end() ? nullptr : &member->Value;
}

void JsonElement::Append(JsonElement element) {
    if (kind_ != Kind::Array) {
        throw Base::ArgumentException("Only an array takes elements.", "this");
    }
    elements_.push_back(std::move(element));
}

void JsonElement::Add(std::string name, JsonElement value) {
    if (kind_ != Kind::Object) {
        throw Base::ArgumentException("Only an object takes members.", "this");
    }
    // This must come before the move below, after which the content of name is unspecified.
    if (Find(name) != nullptr) {
        throw Base::ArgumentException("A member name appears twice.", "name");
    }
    members_.push_back({std::move(name), std::move(value)});
}

} // namespace Korvane::Pallox::Core::Json
