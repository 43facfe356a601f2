#pragma once

#include "core/base/Text.h"

#include <optional>

namespace Korvane::Pallox::Registration {

// The paths the system reports to the registration commands.
class SystemPaths {
public:
    // The running executable's full path; none when the system cannot tell.
    [[nodiscard]] static std::optional<Core::Base::Text> RunningExecutable();

    // The path made absolute against the current folder; none when the system refuses it (an empty path).
    [[nodiscard]] static std::optional<Core::Base::Text> Absolute(Core::Base::TextView path);

    // The current user's profile and local application-data folders; empty when the system cannot tell.
    [[nodiscard]] static Core::Base::Text ProfileFolder();
    [[nodiscard]] static Core::Base::Text LocalAppDataFolder();
};

} // namespace Korvane::Pallox::Registration
