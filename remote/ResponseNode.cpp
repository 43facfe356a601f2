#include "remote/ResponseNode.h"

#include "core/base/LossyUtf8.h"
#include "core/base/UnicodeWhiteSpace.h"
#include "remote/JsonNodeParser.h"

namespace Korvane::Pallox::Remote {

namespace {

constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

Core::Base::Text Cut(Core::Base::Text text) {
    if (text.size() <= NonJsonTextKept) {
        return text;
    }
    std::size_t kept = NonJsonTextKept;
    if (text[kept - 1] >= 0xD800 && text[kept - 1] <= 0xDBFF) {
        --kept;
    }
    text.resize(kept);
    return text;
}

} // namespace

std::optional<JsonNode> ReadResponseNode(std::string_view body) {
    if (body.starts_with(Utf8ByteOrderMark)) {
        body.remove_prefix(Utf8ByteOrderMark.size());
    }
    Core::Base::Text text = Core::Base::DecodeUtf8Lossy(body);
    if (Core::Base::IsOnlyWhiteSpace(text)) {
        return std::nullopt;
    }
    std::optional<JsonNode> node = ParseJsonNode(text);
    if (!node) {
        return JsonNode::String(Cut(std::move(text)));
    }
    if (node->IsNull()) {
        return std::nullopt;
    }
    return node;
}

} // namespace Korvane::Pallox::Remote
