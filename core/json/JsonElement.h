#pragma once

#include "core/base/Text.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane::Pallox::Core::Json {

// One JSON value kept as it came or as it was built: members in their order, strings as UTF-8 (a lone
// surrogate kept as JsonStrings.h says), and a number as its own text, since any JSON number is a value
// whatever its size and a number copied from one text into another must stay as written (1.50 stays 1.50).
// No object holds a name twice. Copies are deep; equality compares kinds, texts and order.
class JsonElement {
public:
    enum class Kind : std::uint8_t { Null, False, True, Number, String, Array, Object };
    struct Member;

    // JSON null.
    JsonElement() = default;

    [[nodiscard]] static JsonElement Boolean(bool value);
    // The text of one JSON number; any other text is an ArgumentException naming "text".
    [[nodiscard]] static JsonElement Number(std::string text);
    [[nodiscard]] static JsonElement Integer(std::int64_t value);
    [[nodiscard]] static JsonElement String(std::string utf8);
    [[nodiscard]] static JsonElement String(Base::TextView text);
    [[nodiscard]] static JsonElement Array();
    [[nodiscard]] static JsonElement Array(std::vector<JsonElement> elements);
    [[nodiscard]] static JsonElement Object();
    // A name given twice is an ArgumentException naming "members".
    [[nodiscard]] static JsonElement Object(std::vector<Member> members);

    [[nodiscard]] Kind GetKind() const noexcept { return kind_; }
    [[nodiscard]] bool IsNull() const noexcept { return kind_ == Kind::Null; }
    [[nodiscard]] bool IsString() const noexcept { return kind_ == Kind::String; }
    [[nodiscard]] bool IsArray() const noexcept { return kind_ == Kind::Array; }
    [[nodiscard]] bool IsObject() const noexcept { return kind_ == Kind::Object; }
    // A boolean, a number or a string.
    [[nodiscard]] bool IsValue() const noexcept;

    // The UTF-8 of a string or the text of a number; empty for every other kind.
    [[nodiscard]] const std::string& Scalar() const noexcept { return scalar_; }
    // The text of a string in UTF-16; empty for every other kind.
    [[nodiscard]] Base::Text Utf16() const;
    // The elements of an array; empty for every other kind.
    [[nodiscard]] const std::vector<JsonElement>& Elements() const noexcept { return elements_; }
    // The members of an object in their order; empty for every other kind.
    [[nodiscard]] const std::vector<Member>& Members() const noexcept { return members_; }
    // The value of the object's member of that name, or none.
    [[nodiscard]] const JsonElement* Find(std::string_view name) const noexcept;

    // Appends to an array; an ArgumentException naming "this" for any other kind.
    void Append(JsonElement element);
    // Appends a member to an object; an ArgumentException for any other kind ("this") or a name already
    // there ("name").
    void Add(std::string name, JsonElement value);

    friend bool operator==(const JsonElement&, const JsonElement&) = default;

private:
    Kind kind_ = Kind::Null;
    std::string scalar_;
    std::vector<JsonElement> elements_;
    std::vector<Member> members_;
};

struct JsonElement::Member {
    std::string Name;
    JsonElement Value;

    friend bool operator==(const Member&, const Member&) = default;
};

} // namespace Korvane::Pallox::Core::Json
