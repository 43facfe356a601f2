#pragma once

#include "core/base/Text.h"
#include "core/json/JsonElement.h"
#include "core/protocol/Messages.h"

#include <optional>
#include <vector>

namespace Korvane::Pallox::Remote {

// The bodies the sign command sends, members in their order. Values copied from the server's answers go
// back as the server wrote them; an absent one is JSON null, so that every member is always there.
class SignRequestBodies {
public:
    using Text = Core::Base::Text;

    // The job with the signer's chain (leaf first) and the one document with the first zone's place.
    [[nodiscard]] static Core::Json::JsonElement Initiate(const Text& jobId, const Text& signCode,
                                                          const std::vector<Text>& chainTexts,
                                                          const Core::Json::JsonElement* document,
                                                          const Text& documentName,
                                                          const Core::Json::JsonElement* firstZone);

    // The signatures in the result's order, with the signature name of the awaited status.
    [[nodiscard]] static Core::Json::JsonElement Confirm(const Text& signCode,
                                                         const std::optional<Core::Json::JsonElement>& signatureName,
                                                         const Core::Protocol::SignResult& result);

    // The recipient's zones as the server described them; an absent "value" is "" and an absent
    // "signaturesUrl" of the completed status is [].
    [[nodiscard]] static Core::Json::JsonElement Submit(const Core::Json::JsonElement* recipient,
                                                        const std::vector<Core::Json::JsonElement>& zones,
                                                        const Core::Json::JsonElement* completedStatus);
};

} // namespace Korvane::Pallox::Remote
