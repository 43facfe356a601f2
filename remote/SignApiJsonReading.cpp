#include "remote/SignApi.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace Korvane::Pallox::Remote {

namespace {

using Core::Base::Text;

std::optional<std::int64_t> AsInt64(const std::string& token) {
    if (token.find_first_of(".eE") != std::string::npos) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error != std::errc() || end != token.data() + token.size()) {
        return std::nullopt;
    }
    return value;
}

Text AsciiText(const std::string& ascii) {
    return {ascii.begin(), ascii.end()};
}

} // namespace

const JsonNode* SignApi::Prop(const JsonNode* node, Core::Base::TextView name) noexcept {
    if (node == nullptr || !node->IsObject()) {
        return nullptr;
    }
    const JsonNode* value = node->Find(name);
    if (value == nullptr && !name.empty() && name[0] >= u'a' && name[0] <= u'z') {
        Text capitalised(name);
        capitalised[0] = static_cast<char16_t>(capitalised[0] - u'a' + u'A');
        value = node->Find(capitalised);
    }
    return value == nullptr || value->IsNull() ? nullptr : value;
}

std::optional<Text> SignApi::Str(const JsonNode* node, Core::Base::TextView name) {
    const JsonNode* value = Prop(node, name);
    if (value == nullptr) {
        return std::nullopt;
    }
    switch (value->GetKind()) {
    case JsonNode::Kind::String:
        return value->StringValue();
    case JsonNode::Kind::Boolean:
        return value->BooleanValue() ? Text(u"true") : Text(u"false");
    case JsonNode::Kind::Number:
        if (const auto integer = AsInt64(value->NumberToken())) {
            return AsciiText(std::to_string(*integer));
        }
        return AsciiText(value->NumberToken());
    default:
        return std::nullopt;
    }
}

} // namespace Korvane::Pallox::Remote
