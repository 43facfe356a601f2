#include "core/protocol/TypedJsonObject.h"

#include "core/json/JsonFormatException.h"

#include <algorithm>

namespace Korvane::Pallox::Core::Protocol {

namespace {

using Json::JsonFormatException;
using Json::PrintableForDescription;

[[noreturn]] void RefuseKind(std::string_view path, std::string_view expected) {
    throw JsonFormatException("'" + std::string(path) + "' must be " + std::string(expected) + " or null.");
}

} // namespace

// Keeps a reference to the object, which must outlive this reader; the declared names are used
// during construction alone.
TypedJsonObject::TypedJsonObject(const JsonElement& object, std::string_view label, std::string pathPrefix,
                                 std::initializer_list<std::string_view> declared)
    : object_(object), pathPrefix_(std::move(pathPrefix)) {
    for (const auto& member : object_.Members()) {
        if (std::find(declared.begin(), declared.end(), member.Name) == declared.end()) {
            // The member name comes from the input, so it is made printable before it enters the
            // message; the label is the caller's own.
            throw JsonFormatException("unknown member '" + PrintableForDescription(member.Name) + "' in " +
                                      std::string(label) + ".");
        }
    }
}

std::optional<Base::Text> TypedJsonObject::ReadText(std::string_view name) const {
    const JsonElement* member = object_.Find(name);
    if (member == nullptr || member->IsNull()) {
        return std::nullopt;
    }
    if (!member->IsString()) {
        RefuseKind(PathOf(name), "a string");
    }
    return TextOfString(*member, PathOf(name));
}

std::optional<std::vector<std::optional<Base::Text>>> TypedJsonObject::ReadTextList(std::string_view name) const {
    const JsonElement* array = FindArray(name);
    if (array == nullptr) {
        return std::nullopt;
    }
    std::vector<std::optional<Base::Text>> elements;
    elements.reserve(array->Elements().size());
    for (std::size_t index = 0; index < array->Elements().size(); ++index) {
        const JsonElement& element = array->Elements()[index];
        const std::string path = ElementPath(PathOf(name), index);
        if (element.IsNull()) {
            elements.emplace_back();
        } else if (element.IsString()) {
            elements.emplace_back(TextOfString(element, path));
        } else {
            RefuseKind(path, "a string");
        }
    }
    return elements;
}

// Unlike the other readers, this tells null from missing: a null member comes back as a null
// element.
std::optional<JsonElement> TypedJsonObject::ReadRaw(std::string_view name) const {
    const JsonElement* member = object_.Find(name);
    if (member == nullptr) {
        return std::nullopt;
    }
    return *member;
}

// The pointer leads into the object being read and is valid as long as that object is unchanged.
const JsonElement* TypedJsonObject::FindArray(std::string_view name) const {
    const JsonElement* member = object_.Find(name);
    if (member == nullptr || member->IsNull()) {
        return nullptr;
    }
    if (!member->IsArray()) {
        RefuseKind(PathOf(name), "an array");
    }
    return member;
}

std::string TypedJsonObject::PathOf(std::string_view name) const {
    return pathPrefix_ + std::string(name);
}

// On success the result is the address of value itself, so the caller must keep value alive.
const JsonElement* ObjectOrNull(const JsonElement& value, std::string_view label) {
    if (value.IsNull()) {
        return nullptr;
    }
    if (!value.IsObject()) {
        throw JsonFormatException(std::string(label) + " must be an object or null.");
    }
    return &value;
}

Base::Text TextOfString(const JsonElement& value, std::string_view path) {
    try {
        return Base::Utf16FromUtf8(value.Scalar());
    } catch (const Base::InvalidUtf8Exception&) {
        throw JsonFormatException("'" + std::string(path) + "' is not valid UTF-8.");
    }
}

std::string ElementPath(std::string_view listPath, std::size_t index) {
    return std::string(listPath) + "[" + std::to_string(index) + "]";
}

} // namespace Korvane::Pallox::Core::Protocol
