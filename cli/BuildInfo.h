#pragma once

#include "cli/BuildMetadata.h"
#include "core/base/Text.h"

#include <span>
#include <vector>

namespace Korvane::Pallox::Cli {

// What is fixed when the executable is built: the channel and the browser-store ids of the extension.
class BuildInfo {
public:
    using Text = Core::Base::Text;
    using TextView = Core::Base::TextView;

    static constexpr TextView Channel = u"prod";

    // The value of the first embedded pair with exactly this key, trimmed; empty when there is none.
    [[nodiscard]] static Text ReadMetadata(TextView key);
    [[nodiscard]] static Text ReadMetadata(std::span<const BuildMetadataPair> metadata, TextView key);

    // Read once, on first use.
    [[nodiscard]] static const Text& ChromeStoreExtensionId();
    [[nodiscard]] static const Text& EdgeStoreExtensionId();

    // The configured store ids (Chrome, then Edge), without empty ones and repeats.
    [[nodiscard]] static std::vector<Text> StoreExtensionIds();

    // The store ids followed by the extra ids, without repeats; CliUsageException when there are none.
    [[nodiscard]] static std::vector<Text> ResolveChromiumExtensionIds(const std::vector<Text>& extraIds);
    [[nodiscard]] static std::vector<Text> ResolveChromiumExtensionIds(const std::vector<Text>& storeIds,
                                                                       const std::vector<Text>& extraIds);
};

} // namespace Korvane::Pallox::Cli
