#pragma once

#include "core/base/Text.h"

#include <vector>

namespace Korvane::Pallox::Registration {

using Core::Base::Text;
using Core::Base::TextView;

// Which file layout a registration plan uses. Any value other than Windows and MacOS selects Linux.
enum class HostPlatform { Windows = 0, MacOS = 1, Linux = 2 };

// The platform this program was built for.
#if defined(_WIN32)
inline constexpr HostPlatform BuildPlatform = HostPlatform::Windows;
#elif defined(__APPLE__)
inline constexpr HostPlatform BuildPlatform = HostPlatform::MacOS;
#else
inline constexpr HostPlatform BuildPlatform = HostPlatform::Linux;
#endif

struct ManifestFile {
    Text Path;
    Text Json;
    friend bool operator==(const ManifestFile&, const ManifestFile&) = default;
};

// A key below the current user's hive whose default value names a manifest file.
struct RegistryEntry {
    Text KeyPath;
    Text ManifestPath;
    friend bool operator==(const RegistryEntry&, const RegistryEntry&) = default;
};

// What to write, in order; registry entries exist only in a Windows plan.
struct RegistrationPlan {
    std::vector<ManifestFile> Files;
    std::vector<RegistryEntry> RegistryEntries;
};

struct ChromiumHostManifest {
    Text Name;
    Text Description;
    Text Path;
    Text Type;
    std::vector<Text> AllowedOrigins;
};

struct FirefoxHostManifest {
    Text Name;
    Text Description;
    Text Path;
    Text Type;
    std::vector<Text> AllowedExtensions;
};

} // namespace Korvane::Pallox::Registration
