#include "registration/PlatformPaths.h"

namespace Korvane::Pallox::Registration {

namespace {

bool EndsWithSeparator(HostPlatform platform, TextView path) {
    if (path.empty()) {
        return false;
    }
    // Windows accepts both slashes between folders; after a drive's colon a name lies in that drive's
    // current folder ("C:name"), where a separator would move it to the drive's root.
    return path.back() == PlatformPaths::Separator(platform) ||
           (platform == HostPlatform::Windows && (path.back() == u'/' || path.back() == u':'));
}

} // namespace

char16_t PlatformPaths::Separator(HostPlatform platform) noexcept {
    return platform == HostPlatform::Windows ? u'\\' : u'/';
}

Text PlatformPaths::Join(HostPlatform platform, TextView folder, std::initializer_list<TextView> parts) {
    Text path(folder);
    for (const TextView part : parts) {
        // Tested anew before each part: an empty folder with a and b gives a/b on Linux.
        if (!path.empty() && !EndsWithSeparator(platform, path)) {
            path += Separator(platform);
        }
        path += part;
    }
    return path;
}

} // namespace Korvane::Pallox::Registration
