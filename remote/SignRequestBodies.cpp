#include "remote/SignRequestBodies.h"

#include "remote/SignApi.h"
#include "remote/SignCommand.h"

#include <array>

namespace Korvane::Pallox::Remote {

namespace {

using Core::Base::Text;
using Core::Base::TextView;

JsonNode CopyOf(const JsonNode* parent, TextView name) {
    return SignCommand::CloneNode(SignApi::Prop(parent, name)).value_or(JsonNode::Null());
}

JsonNode StringArray(const std::vector<Text>& texts) {
    std::vector<JsonNode> elements;
    elements.reserve(texts.size());
    for (const Text& text : texts) {
        elements.push_back(JsonNode::String(text));
    }
    return JsonNode::Array(std::move(elements));
}

JsonNode ZoneUpdate(const JsonNode& zone) {
    static constexpr std::array<TextView, 9> Names{u"id",         u"formFieldType",  u"name",
                                                   u"value",      u"isInitialField", u"signatureType",
                                                   u"pageNumber", u"bounds",         u"zoomValue"};
    JsonNode update = JsonNode::Object();
    for (const TextView name : Names) {
        JsonNode value = CopyOf(&zone, name);
        if (name == u"value" && value.IsNull()) {
            value = JsonNode::String(Text());
        }
        update.Add(Text(name), std::move(value));
    }
    return update;
}

} // namespace

JsonNode SignRequestBodies::Initiate(const Text& jobId, const Text& signCode, const std::vector<Text>& chainTexts,
                                     const JsonNode* document, const Text& documentName, const JsonNode* firstZone) {
    const JsonNode* bounds = SignApi::Prop(firstZone, u"bounds");
    JsonNode formField = JsonNode::Object({
        {u"x", CopyOf(bounds, u"x")},
        {u"y", CopyOf(bounds, u"y")},
        {u"width", CopyOf(bounds, u"width")},
        {u"height", CopyOf(bounds, u"height")},
        {u"pageNumber", CopyOf(firstZone, u"pageNumber")},
    });
    JsonNode documentEntry = JsonNode::Object({
        {u"documentId", CopyOf(document, u"id")},
        {u"name", JsonNode::String(documentName)},
        {u"type", JsonNode::String(u"application/pdf")},
        {u"userId", CopyOf(document, u"userId")},
        {u"formField", std::move(formField)},
    });
    return JsonNode::Object({
        {u"jobId", JsonNode::String(jobId)},
        {u"provider", JsonNode::Integer(2)},
        {u"signCode", JsonNode::String(signCode)},
        {u"certificateChainBase64", StringArray(chainTexts)},
        {u"documents", JsonNode::Array({std::move(documentEntry)})},
    });
}

JsonNode SignRequestBodies::Confirm(const Text& signCode, const std::optional<JsonNode>& signatureName,
                                    const Core::Protocol::SignResult& result) {
    JsonNode signatures = JsonNode::Array();
    for (const auto& signature : result.Signatures) {
        signatures.Append(JsonNode::Object({
            {u"uniqueId", JsonNode::String(signature.Id)},
            {u"signatureBase64", JsonNode::String(signature.Signature)},
        }));
    }
    return JsonNode::Object({
        {u"signCode", JsonNode::String(signCode)},
        {u"signatureName", signatureName.value_or(JsonNode::Null())},
        {u"clientSignatures", std::move(signatures)},
    });
}

JsonNode SignRequestBodies::Submit(const JsonNode* recipient, const std::vector<JsonNode>& zones,
                                   const JsonNode* completedStatus) {
    JsonNode updates = JsonNode::Array();
    for (const JsonNode& zone : zones) {
        updates.Append(ZoneUpdate(zone));
    }
    JsonNode signaturesUrl = CopyOf(completedStatus, u"signaturesUrl");
    if (signaturesUrl.IsNull()) {
        signaturesUrl = JsonNode::Array();
    }
    return JsonNode::Object({
        {u"currentDocumentRecipientId", CopyOf(recipient, u"id")},
        {u"allDocumentRecipient", JsonNode::Array({JsonNode::Object({
                                      {u"id", CopyOf(recipient, u"id")},
                                      {u"signatureType", CopyOf(recipient, u"signatureType")},
                                  })})},
        {u"documentRecipientFieldUpdateProperties", std::move(updates)},
        {u"cmdSignaturesUrl", std::move(signaturesUrl)},
    });
}

} // namespace Korvane::Pallox::Remote
