#include "remote/SignRequestBodies.h"

#include "core/json/JsonStrings.h"
#include "remote/SignApi.h"
#include "remote/SignCommand.h"

#include <array>

namespace Korvane::Pallox::Remote::SignRequestBodies {

namespace {

using Core::Base::Text;
using Core::Base::TextView;
using Core::Json::JsonElement;

JsonElement CopyOf(const JsonElement* parent, TextView name) {
    return SignCommand::CloneNode(SignApi::Prop(parent, name)).value_or(JsonElement());
}

JsonElement StringArray(const std::vector<Text>& texts) {
    std::vector<JsonElement> elements;
    elements.reserve(texts.size());
    for (const Text& text : texts) {
        elements.push_back(JsonElement::String(text));
    }
    return JsonElement::Array(std::move(elements));
}

JsonElement ZoneUpdate(const JsonElement& zone) {
    static constexpr std::array<TextView, 9> Names{u"id",         u"formFieldType",  u"name",
                                                   u"value",      u"isInitialField", u"signatureType",
                                                   u"pageNumber", u"bounds",         u"zoomValue"};
    JsonElement update = JsonElement::Object();
    for (const TextView name : Names) {
        JsonElement value = CopyOf(&zone, name);
        if (name == u"value" && value.IsNull()) {
            value = JsonElement::String(Text());
        }
        update.Add(Core::Json::JsonStringOf(name), std::move(value));
    }
    return update;
}

} // namespace

JsonElement Initiate(const Text& jobId, const Text& signCode, const std::vector<Text>& chainTexts,
                     const JsonElement* document, const Text& documentName, const JsonElement* firstZone) {
    const JsonElement* bounds = SignApi::Prop(firstZone, u"bounds");
    JsonElement formField = JsonElement::Object({
        {"x", CopyOf(bounds, u"x")},
        {"y", CopyOf(bounds, u"y")},
        {"width", CopyOf(bounds, u"width")},
        {"height", CopyOf(bounds, u"height")},
        {"pageNumber", CopyOf(firstZone, u"pageNumber")},
    });
    JsonElement documentEntry = JsonElement::Object({
        {"documentId", CopyOf(document, u"id")},
        {"name", JsonElement::String(documentName)},
        {"type", JsonElement::String(u"application/pdf")},
        {"userId", CopyOf(document, u"userId")},
        {"formField", std::move(formField)},
    });
    return JsonElement::Object({
        {"jobId", JsonElement::String(jobId)},
        {"provider", JsonElement::Integer(2)},
        {"signCode", JsonElement::String(signCode)},
        {"certificateChainBase64", StringArray(chainTexts)},
        {"documents", JsonElement::Array({std::move(documentEntry)})},
    });
}

JsonElement Confirm(const Text& signCode, const std::optional<JsonElement>& signatureName,
                    const Core::Protocol::SignResult& result) {
    JsonElement signatures = JsonElement::Array();
    for (const auto& signature : result.Signatures) {
        signatures.Append(JsonElement::Object({
            {"uniqueId", JsonElement::String(signature.Id)},
            {"signatureBase64", JsonElement::String(signature.Signature)},
        }));
    }
    return JsonElement::Object({
        {"signCode", JsonElement::String(signCode)},
        {"signatureName", signatureName.value_or(JsonElement())},
        {"clientSignatures", std::move(signatures)},
    });
}

JsonElement Submit(const JsonElement* recipient, const std::vector<JsonElement>& zones,
                   const JsonElement* completedStatus) {
    JsonElement updates = JsonElement::Array();
    for (const JsonElement& zone : zones) {
        updates.Append(ZoneUpdate(zone));
    }
    JsonElement signaturesUrl = CopyOf(completedStatus, u"signaturesUrl");
    if (signaturesUrl.IsNull()) {
        signaturesUrl = JsonElement::Array();
    }
    return JsonElement::Object({
        {"currentDocumentRecipientId", CopyOf(recipient, u"id")},
        {"allDocumentRecipient", JsonElement::Array({JsonElement::Object({
                                     {"id", CopyOf(recipient, u"id")},
                                     {"signatureType", CopyOf(recipient, u"signatureType")},
                                 })})},
        {"documentRecipientFieldUpdateProperties", std::move(updates)},
        {"cmdSignaturesUrl", std::move(signaturesUrl)},
    });
}

} // namespace Korvane::Pallox::Remote::SignRequestBodies
