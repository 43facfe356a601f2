#include "cli/BuildInfo.h"

#include "cli/CliUsageException.h"
#include "core/base/UnicodeWhiteSpace.h"

#include <algorithm>

namespace Korvane::Pallox::Cli {

namespace {

using Core::Base::Text;
using Core::Base::TextView;

TextView Trimmed(TextView text) {
    while (!text.empty() && Core::Base::IsUnicodeWhiteSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && Core::Base::IsUnicodeWhiteSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

void AppendIfNew(std::vector<Text>& ids, const Text& id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
        ids.push_back(id);
    }
}

constexpr const char* MissingIdsMessage =
    "o canal de produção precisa dos IDs das extensões publicadas: compile com "
    "-DKORVANE_CHROME_STORE_EXTENSION_ID=\u2026 -DKORVANE_EDGE_STORE_EXTENSION_ID=\u2026 "
    "(no CI: vars.CHROME_STORE_EXTENSION_ID e vars.EDGE_STORE_EXTENSION_ID) "
    "ou passe --chrome-extension-id/--edge-extension-id";

} // namespace

Text BuildInfo::ReadMetadata(TextView key) {
    return ReadMetadata(EmbeddedBuildMetadata(), key);
}

Text BuildInfo::ReadMetadata(std::span<const BuildMetadataPair> metadata, TextView key) {
    const auto pair = std::find_if(metadata.begin(), metadata.end(),
                                   [key](const BuildMetadataPair& entry) { return entry.Key == key; });
    if (pair == metadata.end() || !pair->Value) {
        return {};
    }
    return Text(Trimmed(*pair->Value));
}

const Text& BuildInfo::ChromeStoreExtensionId() {
    static const Text id = ReadMetadata(u"Korvane.ChromeStoreExtensionId");
    return id;
}

const Text& BuildInfo::EdgeStoreExtensionId() {
    static const Text id = ReadMetadata(u"Korvane.EdgeStoreExtensionId");
    return id;
}

std::vector<Text> BuildInfo::StoreExtensionIds() {
    std::vector<Text> ids;
    for (const Text* id : {&ChromeStoreExtensionId(), &EdgeStoreExtensionId()}) {
        if (!id->empty()) {
            AppendIfNew(ids, *id);
        }
    }
    return ids;
}

std::vector<Text> BuildInfo::ResolveChromiumExtensionIds(const std::vector<Text>& extraIds) {
    return ResolveChromiumExtensionIds(StoreExtensionIds(), extraIds);
}

std::vector<Text> BuildInfo::ResolveChromiumExtensionIds(const std::vector<Text>& storeIds,
                                                         const std::vector<Text>& extraIds) {
    std::vector<Text> ids;
    for (const auto* list : {&storeIds, &extraIds}) {
        for (const Text& id : *list) {
            AppendIfNew(ids, id);
        }
    }
    if (ids.empty()) {
        throw CliUsageException(MissingIdsMessage);
    }
    return ids;
}

} // namespace Korvane::Pallox::Cli
