/*
 * Writes a node tree as text by depth-first recursion. All levels append to the one string that
 * ToCompactJson owns, so no partial texts are built and joined.
 */
#include "remote/JsonNodeWriter.h"

#include "core/protocol/JsonEscaping.h"

namespace Korvane::Pallox::Remote {

namespace {

void Append(std::string& out, const JsonNode& node) {
    switch (node.GetKind()) {
    case JsonNode::Kind::Null:
        out += "null";
        return;
    case JsonNode::Kind::Boolean:
        out += node.BooleanValue() ? "true" : "false";
        return;
    case JsonNode::Kind::Number:
        // The token is copied as it stands, so 1.50 does not turn into 1.5.
        out += node.NumberToken();
        return;
    case JsonNode::Kind::String:
        Core::Protocol::AppendJsonString(out, node.StringValue());
        return;
    case JsonNode::Kind::Array: {
        out += '[';
        // The comma goes before each element but the first, so none trails and an empty array
        // gives "[]".
        bool first = true;
        for (const JsonNode& element : node.Elements()) {
            if (!first) {
                out += ',';
            }
            first = false;
            Append(out, element);
        }
        out += ']';
        return;
    }
    case JsonNode::Kind::Object: {
        out += '{';
        bool first = true;
        for (const auto& [name, value] : node.Members()) {
            if (!first) {
                out += ',';
            }
            first = false;
            // Names get the same escaping as string values; the quotes come from this call too,
            // since none are added here.
            Core::Protocol::AppendJsonString(out, name);
            out += ':';
            Append(out, value);
        }
        out += '}';
        return;
    }
    }
}

} // namespace

std::string ToCompactJson(const JsonNode& node) {
    std::string out;
    Append(out, node);
    return out;
}

} // namespace Korvane::Pallox::Remote
