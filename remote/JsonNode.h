#pragma once

#include "core/base/Text.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Korvane::Pallox::Remote {

// One value of a mutable JSON tree: the web API's answers and the bodies built from them. A number keeps
// the token the server wrote (1.50 stays 1.50, a 24-digit integer stays as written), so that a value
// copied from an answer into a request goes back unchanged. Copies are deep.
class JsonNode {
public:
    enum class Kind { Null, Boolean, Number, String, Array, Object };
    using Member = std::pair<Core::Base::Text, JsonNode>;

    JsonNode() = default;

    [[nodiscard]] static JsonNode Null() { return {}; }
    [[nodiscard]] static JsonNode Boolean(bool value);
    // A JSON number token as written; anything else is an ArgumentException naming "token".
    [[nodiscard]] static JsonNode Number(std::string_view token);
    [[nodiscard]] static JsonNode Integer(std::int64_t value);
    [[nodiscard]] static JsonNode String(Core::Base::Text value);
    [[nodiscard]] static JsonNode Array(std::vector<JsonNode> elements = {});
    // Members keep their order; a name given twice is an ArgumentException naming "members".
    [[nodiscard]] static JsonNode Object(std::vector<Member> members = {});

    [[nodiscard]] Kind GetKind() const noexcept { return kind_; }
    [[nodiscard]] bool IsNull() const noexcept { return kind_ == Kind::Null; }
    [[nodiscard]] bool IsObject() const noexcept { return kind_ == Kind::Object; }
    [[nodiscard]] bool IsArray() const noexcept { return kind_ == Kind::Array; }
    // A boolean, number or string: what the API's readers call a value.
    [[nodiscard]] bool IsValue() const noexcept;

    // Each accessor is meaningful for its own kind only and gives the empty value otherwise.
    [[nodiscard]] bool BooleanValue() const noexcept { return boolean_; }
    [[nodiscard]] const std::string& NumberToken() const noexcept { return scalar_; }
    [[nodiscard]] const Core::Base::Text& StringValue() const noexcept { return string_; }
    [[nodiscard]] const std::vector<JsonNode>& Elements() const noexcept { return elements_; }
    [[nodiscard]] const std::vector<Member>& Members() const noexcept { return members_; }

    // The member with exactly this name, or null when there is none or this is no object.
    [[nodiscard]] const JsonNode* Find(Core::Base::TextView name) const noexcept;

    // Appends to an array; an ArgumentException naming "this" for any other kind.
    void Append(JsonNode element);
    // Appends a member to an object; an ArgumentException for any other kind or a name already present.
    void Add(Core::Base::Text name, JsonNode value);

    friend bool operator==(const JsonNode&, const JsonNode&) = default;

private:
    Kind kind_ = Kind::Null;
    bool boolean_ = false;
    std::string scalar_;
    Core::Base::Text string_;
    std::vector<JsonNode> elements_;
    std::vector<Member> members_;
};

// True when the text is one JSON number token (RFC 8259: optional minus, no leading zeros, optional
// fraction and exponent).
[[nodiscard]] bool IsJsonNumberToken(std::string_view token) noexcept;

} // namespace Korvane::Pallox::Remote
