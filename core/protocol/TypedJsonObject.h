#pragma once

#include "core/protocol/Messages.h"

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane::Pallox::Core::Protocol {

// One JSON object read as a message type: members outside the type's table are refused, and each member
// is read with its exact value kind. Missing and null members give no value. Throws JsonFormatException.
class TypedJsonObject {
public:
    // `label` names the object in fault descriptions ("the request", "hashes[0]"); `pathPrefix` is put
    // before its member names there ("" or "hashes[0].").
    TypedJsonObject(const JsonElement& object, std::string_view label, std::string pathPrefix,
                    std::initializer_list<std::string_view> declared);

    [[nodiscard]] std::optional<Base::Text> ReadText(std::string_view name) const;
    [[nodiscard]] std::optional<std::vector<std::optional<Base::Text>>> ReadTextList(std::string_view name) const;
    // `readObject(element, label, pathPrefix)` reads one element that is not null.
    template <class Element, class ReadObject>
    [[nodiscard]] std::optional<std::vector<std::optional<Element>>> ReadObjectList(std::string_view name,
                                                                                    ReadObject readObject) const;
    // The member exactly as it came, of any kind; none when it is missing.
    [[nodiscard]] std::optional<JsonElement> ReadRaw(std::string_view name) const;

private:
    // The member's array, or none when it is missing or null.
    [[nodiscard]] const JsonElement* FindArray(std::string_view name) const;
    [[nodiscard]] std::string PathOf(std::string_view name) const;

    const JsonElement& object_;
    std::string pathPrefix_;
};

// A JSON value that must be an object or null; null gives none. `label` names it in the fault description.
[[nodiscard]] const JsonElement* ObjectOrNull(const JsonElement& value, std::string_view label);

// The text of a JSON string, refused when it is not valid UTF-8.
[[nodiscard]] Base::Text TextOfString(const JsonElement& value, std::string_view path);

[[nodiscard]] std::string ElementPath(std::string_view listPath, std::size_t index);

template <class Element, class ReadObject>
std::optional<std::vector<std::optional<Element>>> TypedJsonObject::ReadObjectList(std::string_view name,
                                                                                   ReadObject readObject) const {
    const JsonElement* array = FindArray(name);
    if (array == nullptr) {
        return std::nullopt;
    }
    std::vector<std::optional<Element>> elements;
    elements.reserve(array->Elements().size());
    for (std::size_t index = 0; index < array->Elements().size(); ++index) {
        const std::string path = ElementPath(PathOf(name), index);
        const JsonElement* object = ObjectOrNull(array->Elements()[index], "'" + path + "'");
        elements.push_back(object == nullptr ? std::nullopt
                                             : std::optional<Element>(readObject(*object, path, path + ".")));
    }
    return elements;
}

} // namespace Korvane::Pallox::Core::Protocol
