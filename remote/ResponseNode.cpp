/*
 * Reads a body in steps whose order matters. The byte-order mark goes before decoding, because the
 * parser would refuse JSON with U+FEFF in front; blank text is sorted out before parsing, or it
 * would come back as a string of blanks.
 */
#include "remote/ResponseNode.h"

#include "core/protocol/LossyUtf8.h"
#include "core/protocol/UnicodeWhiteSpace.h"
#include "remote/JsonNodeParser.h"

namespace Korvane::Pallox::Remote {

namespace {

constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

Core::Protocol::Text Cut(Core::Protocol::Text text) {
    if (text.size() <= NonJsonTextKept) {
        return text;
    }
    std::size_t kept = NonJsonTextKept;
    // A high surrogate in the last place kept would lose its partner, so the text then ends one
    // unit earlier, at 499.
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
    Core::Protocol::Text text = Core::Protocol::DecodeUtf8Lossy(body);
    if (Core::Protocol::IsOnlyWhiteSpace(text)) {
        return std::nullopt;
    }
    std::optional<JsonNode> node = ParseJsonNode(text);
    if (!node) {
        // The parser only had a view of the text, so it is still whole here and can be moved.
        return JsonNode::String(Cut(std::move(text)));
    }
    if (node->IsNull()) {
        return std::nullopt;
    }
    return node;
}

} // namespace Korvane::Pallox::Remote
