#pragma once

#include "registration/RegistrationRecords.h"

#include <initializer_list>

// Paths of a given platform, whichever platform this program runs on.
namespace Korvane::Pallox::Registration::PlatformPaths {

[[nodiscard]] char16_t Separator(HostPlatform platform) noexcept;

// Appends each part with the platform's separator; none is added after a folder that already ends
// with one or, on Windows, with a drive's colon, and an empty folder gives the part alone.
[[nodiscard]] Text Join(HostPlatform platform, TextView folder, std::initializer_list<TextView> parts);

} // namespace Korvane::Pallox::Registration::PlatformPaths
