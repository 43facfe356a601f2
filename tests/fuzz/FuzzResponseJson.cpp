#include "core/json/JsonFormatException.h"
#include "core/json/JsonWriter.h"
#include "core/json/StrictJsonReader.h"
#include "remote/SignApi.h"
#include "tests/fuzz/support/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace {

namespace Json = Korvane::Pallox::Core::Json;
namespace Fuzz = Korvane::Pallox::Tests::Fuzz;
using Korvane::Pallox::Remote::SignApi;

std::span<const std::uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The body through the reader with the answers' settings alone; none when it is not JSON.
std::optional<Json::JsonElement> ReadAsJson(std::string_view body) {
    try {
        return Json::ParseStrictJson(BytesOf(body), SignApi::AnswerJson);
    } catch (const Json::JsonFormatException&) {
        return std::nullopt;
    }
}

} // namespace

// Any body gives a value or none without failing; a value's compact text is printable ASCII and reads back
// to the same tree, numbers and all. The reference: where both the independent JSON reader (nlohmann) and
// the reader with the answers' settings read the body as JSON, the independent reader finds the same value
// in its compact text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Reference = nlohmann::json;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto value = SignApi::ReadAnswerJson(body);
    if (!value) {
        return 0;
    }
    const std::string text = Json::ToCompactJson(*value);
    for (const char c : text) {
        Fuzz::Check(c >= 0x20 && c <= 0x7E, "a value's compact text is printable ASCII");
    }
    const auto again = ReadAsJson(text);
    Fuzz::Check(again && *again == *value, "a value's compact text reads back to the same tree");
    // The body as JSON alone (a body that is not JSON becomes a string above).
    const auto json = ReadAsJson(body);
    const Reference reference = Reference::parse(body, nullptr, false);
    if (json && !reference.is_discarded()) {
        Fuzz::Check(Reference::parse(Json::ToCompactJson(*json), nullptr, false) == reference,
                    "the body's value holds what the independent reader finds in the body");
    }
    return 0;
}
