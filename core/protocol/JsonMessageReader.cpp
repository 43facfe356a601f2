/*
 * Turns parsed JSON into the typed request messages. Each reader first lets ObjectOrNull separate
 * JSON null from an object, then wraps the object in a TypedJsonObject with the member names it
 * allows, and finally reads the members one by one. The names in that list and in the reads have
 * to match, so a new member needs an entry in both.
 */
#include "core/protocol/JsonMessageReader.h"

#include "core/protocol/TypedJsonObject.h"

namespace Korvane::Pallox::Core::Protocol {

namespace {

// Reads one entry of "hashes". ReadObjectList calls it with the label and path prefix, which it
// hands on to the entry's own TypedJsonObject.
HashToSign ReadHashToSign(const JsonElement& object, const std::string& label, const std::string& pathPrefix) {
    const TypedJsonObject members(object, label, pathPrefix, {"id", "hash"});
    return HashToSign{.Id = members.ReadText("id"), .Hash = members.ReadText("hash")};
}

} // namespace

std::optional<RequestEnvelope> ReadRequestEnvelope(const JsonElement& value) {
    const JsonElement* object = ObjectOrNull(value, "the request");
    if (object == nullptr) {
        return std::nullopt;
    }
    // The contents of "arguments" stay untyped here: the command decides later how to read them.
    const TypedJsonObject members(*object, "the request", "", {"command", "arguments"});
    return RequestEnvelope{.Command = members.ReadText("command"), .Arguments = members.ReadRaw("arguments")};
}

std::optional<CommonArguments> ReadCommonArguments(const JsonElement& value) {
    const JsonElement* object = ObjectOrNull(value, "the arguments");
    if (object == nullptr) {
        return std::nullopt;
    }
    // Only these two names are allowed, so the arguments of a signing request do not pass here and
    // need ReadSignArguments.
    const TypedJsonObject members(*object, "the arguments", "", {"origin", "lang"});
    return CommonArguments{.Origin = members.ReadText("origin"), .Lang = members.ReadText("lang")};
}

std::optional<SignArguments> ReadSignArguments(const JsonElement& value) {
    const JsonElement* object = ObjectOrNull(value, "the arguments");
    if (object == nullptr) {
        return std::nullopt;
    }
    const TypedJsonObject members(*object, "the arguments", "",
                                  {"origin", "lang", "certificateId", "hashFunction", "hashes", "documents"});
    // The initializers run in the order written, so when several members are faulty, the first one
    // in this order is the one whose read throws.
    return SignArguments{
        .Origin = members.ReadText("origin"),
        .Lang = members.ReadText("lang"),
        .CertificateId = members.ReadText("certificateId"),
        .HashFunction = members.ReadText("hashFunction"),
        .Hashes = members.ReadObjectList<HashToSign>("hashes", ReadHashToSign),
        .Documents = members.ReadTextList("documents"),
    };
}

} // namespace Korvane::Pallox::Core::Protocol
