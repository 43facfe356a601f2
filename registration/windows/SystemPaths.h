#pragma once

#include "core/base/Text.h"

#include <optional>

// The paths the system reports to the registration commands.
namespace Korvane::Pallox::Registration::SystemPaths {

// The running executable's full path; none when the system cannot tell.
[[nodiscard]] std::optional<Core::Base::Text> RunningExecutable();

// The path made absolute against the current folder; none when the system refuses it (an empty path).
[[nodiscard]] std::optional<Core::Base::Text> Absolute(Core::Base::TextView path);

// The current user's profile and local application-data folders; empty when the system cannot tell.
[[nodiscard]] Core::Base::Text ProfileFolder();
[[nodiscard]] Core::Base::Text LocalAppDataFolder();

} // namespace Korvane::Pallox::Registration::SystemPaths
