#include "registration/RegistrationJsonContext.h"

#include "core/json/JsonElement.h"
#include "core/json/JsonWriter.h"

#include <utility>
#include <vector>

namespace Korvane::Pallox::Registration {

namespace {

using Core::Json::JsonElement;

JsonElement StringArray(const std::vector<Text>& values) {
    std::vector<JsonElement> elements;
    elements.reserve(values.size());
    for (const Text& value : values) {
        elements.push_back(JsonElement::String(value));
    }
    return JsonElement::Array(std::move(elements));
}

// The members both manifests share, in their order; the list that names who may talk to the host follows.
template <class Manifest> JsonElement SharedMembers(const Manifest& manifest) {
    return JsonElement::Object({
        {"name", JsonElement::String(manifest.Name)},
        {"description", JsonElement::String(manifest.Description)},
        {"path", JsonElement::String(manifest.Path)},
        {"type", JsonElement::String(manifest.Type)},
    });
}

Text Written(const JsonElement& manifest) {
    // The escaping leaves only printable ASCII.
    return Core::Base::Utf16FromUtf8(Core::Json::ToIndentedJson(manifest));
}

} // namespace

Text RegistrationJsonContext::Write(const ChromiumHostManifest& manifest) {
    JsonElement json = SharedMembers(manifest);
    json.Add("allowed_origins", StringArray(manifest.AllowedOrigins));
    return Written(json);
}

Text RegistrationJsonContext::Write(const FirefoxHostManifest& manifest) {
    JsonElement json = SharedMembers(manifest);
    json.Add("allowed_extensions", StringArray(manifest.AllowedExtensions));
    return Written(json);
}

} // namespace Korvane::Pallox::Registration
