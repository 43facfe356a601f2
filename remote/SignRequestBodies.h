#pragma once

#include "core/base/Text.h"
#include "core/json/JsonElement.h"
#include "core/protocol/Messages.h"

#include <optional>
#include <vector>

// The bodies the sign command sends, members in their order. Values copied from the server's answers go
// back as the server wrote them; an absent one is JSON null, so that every member is always there.
namespace Korvane::Pallox::Remote::SignRequestBodies {

// The job with the signer's chain (leaf first) and the one document with the first zone's place.
[[nodiscard]] Core::Json::JsonElement Initiate(const Core::Base::Text& jobId, const Core::Base::Text& signCode,
                                               const std::vector<Core::Base::Text>& chainTexts,
                                               const Core::Json::JsonElement* document,
                                               const Core::Base::Text& documentName,
                                               const Core::Json::JsonElement* firstZone);

// The signatures in the result's order, with the signature name of the awaited status.
[[nodiscard]] Core::Json::JsonElement Confirm(const Core::Base::Text& signCode,
                                              const std::optional<Core::Json::JsonElement>& signatureName,
                                              const Core::Protocol::SignResult& result);

// The recipient's zones as the server described them; an absent "value" is "" and an absent
// "signaturesUrl" of the completed status is [].
[[nodiscard]] Core::Json::JsonElement Submit(const Core::Json::JsonElement* recipient,
                                             const std::vector<Core::Json::JsonElement>& zones,
                                             const Core::Json::JsonElement* completedStatus);

} // namespace Korvane::Pallox::Remote::SignRequestBodies
