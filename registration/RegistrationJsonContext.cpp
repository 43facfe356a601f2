#include "registration/RegistrationJsonContext.h"

#include "core/protocol/JsonEscaping.h"

#include <string>

namespace Korvane::Pallox::Registration {

namespace {

constexpr std::string_view LineEnd = "\r\n";

// One object written member by member in the manifests' layout.
class IndentedObject {
public:
    IndentedObject() : json_("{") {}

    void AddString(TextView name, TextView value) {
        StartMember(name);
        Core::Protocol::AppendJsonString(json_, value);
    }

    void AddStringArray(TextView name, const std::vector<Text>& values) {
        StartMember(name);
        json_ += '[';
        if (values.empty()) {
            json_ += ']';
            return;
        }
        for (std::size_t index = 0; index < values.size(); ++index) {
            if (index > 0) {
                json_ += ',';
            }
            json_ += LineEnd;
            json_ += "    ";
            Core::Protocol::AppendJsonString(json_, values[index]);
        }
        json_ += LineEnd;
        json_ += "  ]";
    }

    [[nodiscard]] Text Finish() {
        json_ += LineEnd;
        json_ += '}';
        // The escaping leaves only printable ASCII.
        return Core::Base::Utf16FromUtf8(json_);
    }

private:
    void StartMember(TextView name) {
        if (json_.size() > 1) {
            json_ += ',';
        }
        json_ += LineEnd;
        json_ += "  ";
        Core::Protocol::AppendJsonString(json_, name);
        json_ += ": ";
    }

    std::string json_;
};

} // namespace

Text RegistrationJsonContext::Write(const ChromiumHostManifest& manifest) {
    IndentedObject json;
    json.AddString(u"name", manifest.Name);
    json.AddString(u"description", manifest.Description);
    json.AddString(u"path", manifest.Path);
    json.AddString(u"type", manifest.Type);
    json.AddStringArray(u"allowed_origins", manifest.AllowedOrigins);
    return json.Finish();
}

Text RegistrationJsonContext::Write(const FirefoxHostManifest& manifest) {
    IndentedObject json;
    json.AddString(u"name", manifest.Name);
    json.AddString(u"description", manifest.Description);
    json.AddString(u"path", manifest.Path);
    json.AddString(u"type", manifest.Type);
    json.AddStringArray(u"allowed_extensions", manifest.AllowedExtensions);
    return json.Finish();
}

} // namespace Korvane::Pallox::Registration
