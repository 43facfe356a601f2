#pragma once

#include "core/base/Text.h"

#include <chrono>
#include <optional>
#include <string_view>

namespace Korvane::Pallox::Core::Protocol {

// The values that describe this build of the protocol.
class PalloxProtocol {
public:
    // The host version: the build's informational version without its build metadata.
    [[nodiscard]] static const Base::Text& Version();

    // The time limit of each user prompt.
    static constexpr std::chrono::seconds DefaultInteractionTimeout{120};

    // Fixed independently of Version: it changes only when the wire protocol does.
    static constexpr Base::TextView ProtocolId = u"korvane-pallox/1";
};

// The text before the first '+' (build metadata follows it); "0.0.0" when the version is absent or empty.
[[nodiscard]] Base::Text VersionFromInformational(std::optional<std::string_view> informationalVersion);

} // namespace Korvane::Pallox::Core::Protocol
