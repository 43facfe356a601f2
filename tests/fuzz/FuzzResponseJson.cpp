#include "core/base/LossyUtf8.h"
#include "remote/JsonNodeParser.h"
#include "remote/JsonNodeWriter.h"
#include "remote/ResponseNode.h"
#include "tests/fuzz/support/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

// Any body gives a node or none without failing; a node's compact text is printable ASCII and parses back
// to the same tree, numbers and all. The reference: where both the independent JSON reader (nlohmann) and
// the parser read the body as JSON, the independent reader finds the same value in the parser's compact text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Korvane::Pallox::Remote;
    namespace Fuzz = Korvane::Pallox::Tests::Fuzz;
    using Json = nlohmann::json;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto node = ReadResponseNode(body);
    if (!node) {
        return 0;
    }
    const std::string text = ToCompactJson(*node);
    for (const char c : text) {
        Fuzz::Check(c >= 0x20 && c <= 0x7E, "a node's compact text is printable ASCII");
    }
    const auto again = ParseJsonNode(Korvane::Pallox::Core::Base::DecodeUtf8Lossy(text));
    Fuzz::Check(again && *again == *node, "a node's compact text parses back to the same tree");
    // The body as JSON alone (a body that is not JSON becomes a text node above).
    const auto json = ParseJsonNode(Korvane::Pallox::Core::Base::DecodeUtf8Lossy(body));
    const Json reference = Json::parse(body, nullptr, false);
    if (json && !reference.is_discarded()) {
        Fuzz::Check(Json::parse(ToCompactJson(*json), nullptr, false) == reference,
                    "the parsed body's text holds the value the independent reader finds in the body");
    }
    return 0;
}
