#include "core/protocol/LossyUtf8.h"
#include "remote/JsonNodeParser.h"
#include "remote/JsonNodeWriter.h"
#include "remote/ResponseNode.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

// Any body gives a node or none without failing; a node's compact text is printable ASCII and parses
// back to the same tree, numbers and all.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Korvane::Pallox::Remote;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto node = ReadResponseNode(body);
    if (!node) {
        return 0;
    }
    const std::string text = ToCompactJson(*node);
    for (const char c : text) {
        if (c < 0x20 || c > 0x7E) {
            std::abort();
        }
    }
    const auto again = ParseJsonNode(Korvane::Pallox::Core::Protocol::DecodeUtf8Lossy(text));
    if (!again || !(*again == *node)) {
        std::abort();
    }
    return 0;
}
