#include "remote/JsonNode.h"

#include "core/base/ArgumentErrors.h"

#include <algorithm>

namespace Korvane::Pallox::Remote {

namespace {

bool IsDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}

// Skips one or more digits; false when there is none.
bool SkipDigits(std::string_view token, std::size_t& at) noexcept {
    const std::size_t start = at;
    while (at < token.size() && IsDigit(token[at])) {
        ++at;
    }
    return at > start;
}

} // namespace

// Walks the token once, part by part, and accepts it only if the walk ends exactly at its end.
// "-0.5e+3" passes. "01" stops after the 0 and fails the last test, "1." fails for want of a digit
// after the point, and an empty text has no first digit.
bool IsJsonNumberToken(std::string_view token) noexcept {
    std::size_t at = 0;
    if (at < token.size() && token[at] == '-') {
        ++at;
    }
    if (at < token.size() && token[at] == '0') {
        ++at;
    } else if (!SkipDigits(token, at)) {
        return false;
    }
    if (at < token.size() && token[at] == '.') {
        ++at;
        if (!SkipDigits(token, at)) {
            return false;
        }
    }
    if (at < token.size() && (token[at] == 'e' || token[at] == 'E')) {
        ++at;
        if (at < token.size() && (token[at] == '+' || token[at] == '-')) {
            ++at;
        }
        if (!SkipDigits(token, at)) {
            return false;
        }
    }
    return at == token.size();
}

// Fields of other kinds keep their defaults here and in the other factories. The defaulted
// operator== compares them all, so a leftover value would make equal nodes differ.
JsonNode JsonNode::Boolean(bool value) {
    JsonNode node;
    node.kind_ = Kind::Boolean;
    node.boolean_ = value;
    return node;
}

JsonNode JsonNode::Number(std::string_view token) {
    if (!IsJsonNumberToken(token)) {
        throw Core::Base::ArgumentException("The text is not a JSON number.", "token");
    }
    JsonNode node;
    node.kind_ = Kind::Number;
    node.scalar_ = token;
    return node;
}

JsonNode JsonNode::Integer(std::int64_t value) {
    return Number(std::to_string(value));
}

JsonNode JsonNode::String(Core::Base::Text value) {
    JsonNode node;
    node.kind_ = Kind::String;
    node.string_ = std::move(value);
    return node;
}

JsonNode JsonNode::Array(std::vector<JsonNode> elements) {
    JsonNode node;
    node.kind_ = Kind::Array;
    node.elements_ = std::move(elements);
    return node;
}

JsonNode JsonNode::Object(std::vector<Member> members) {
    // Sorted views find a repeated name in n log n, so a huge answer cannot make this quadratic.
    std::vector<Core::Base::TextView> names;
    names.reserve(members.size());
    for (const auto& member : members) {
        names.emplace_back(member.first);
    }
    std::sort(names.begin(), names.end());
    if (std::adjacent_find(names.begin(), names.end()) != names.end()) {
        throw Core::Base::ArgumentException("A member name appears twice.", "members");
    }
    JsonNode node;
    node.kind_ = Kind::Object;
    node.members_ = std::move(members);
    return node;
}

bool JsonNode::IsValue() const noexcept {
    return kind_ == Kind::Boolean || kind_ == Kind::Number || kind_ == Kind::String;
}

const JsonNode* JsonNode::Find(Core::Base::TextView name) const noexcept {
    const auto found =
        std::find_if(members_.begin(), members_.end(), [name](const Member& member) { return member.first == name; });
    return found == members_.end() ? nullptr : &found->second;
}

void JsonNode::Append(JsonNode element) {
    if (kind_ != Kind::Array) {
        throw Core::Base::ArgumentException("Only an array takes elements.", "this");
    }
    elements_.push_back(std::move(element));
}

void JsonNode::Add(Core::Base::Text name, JsonNode value) {
    if (kind_ != Kind::Object) {
        throw Core::Base::ArgumentException("Only an object takes members.", "this");
    }
    if (Find(name) != nullptr) {
        throw Core::Base::ArgumentException("A member name appears twice.", "name");
    }
    members_.emplace_back(std::move(name), std::move(value));
}

} // namespace Korvane::Pallox::Remote
