#include "core/base/LossyUtf8.h"
#include "core/base/UnicodeWhiteSpace.h"
#include "core/json/JsonFormatException.h"
#include "core/json/JsonStrings.h"
#include "remote/SignApi.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace Korvane::Pallox::Remote {

namespace {

using Core::Base::Text;
using Core::Json::JsonElement;

constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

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

Text Cut(Text text) {
    if (text.size() <= SignApi::NonJsonTextKept) {
        return text;
    }
    std::size_t kept = SignApi::NonJsonTextKept;
    if (Core::Json::IsHighSurrogate(text[kept - 1])) {
        --kept;
    }
    text.resize(kept);
    return text;
}

} // namespace

const JsonElement* SignApi::Prop(const JsonElement* node, Core::Base::TextView name) noexcept {
    if (node == nullptr || !node->IsObject()) {
        return nullptr;
    }
    std::string utf8 = Core::Json::JsonStringOf(name);
    const JsonElement* value = node->Find(utf8);
    if (value == nullptr && !utf8.empty() && utf8[0] >= 'a' && utf8[0] <= 'z') {
        utf8[0] = static_cast<char>(utf8[0] - 'a' + 'A');
        value = node->Find(utf8);
    }
    return value == nullptr || value->IsNull() ? nullptr : value;
}

std::optional<Text> SignApi::Str(const JsonElement* node, Core::Base::TextView name) {
    const JsonElement* value = Prop(node, name);
    if (value == nullptr || !value->IsValue()) {
        return std::nullopt;
    }
    if (value->IsString()) {
        return value->Utf16();
    }
    if (value->GetKind() == JsonElement::Kind::Number) {
        if (const auto integer = AsInt64(value->Scalar())) {
            return AsciiText(std::to_string(*integer));
        }
        return AsciiText(value->Scalar());
    }
    return Text(value->GetKind() == JsonElement::Kind::True ? u"true" : u"false");
}

std::optional<JsonElement> SignApi::ReadAnswerJson(std::string_view body) {
    try {
        JsonElement value =
            Core::Json::ParseStrictJson({reinterpret_cast<const std::uint8_t*>(body.data()), body.size()}, AnswerJson);
        return value.IsNull() ? std::nullopt : std::optional(std::move(value));
    } catch (const Core::Json::JsonFormatException&) {
        if (body.starts_with(Utf8ByteOrderMark)) {
            body.remove_prefix(Utf8ByteOrderMark.size());
        }
        Text text = Core::Base::DecodeUtf8Lossy(body);
        if (Core::Base::IsOnlyWhiteSpace(text)) {
            return std::nullopt;
        }
        return JsonElement::String(Cut(std::move(text)));
    }
}

} // namespace Korvane::Pallox::Remote
