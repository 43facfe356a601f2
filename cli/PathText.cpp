/*
 * Converts between UTF-16 text and paths, directly on Windows and through UTF-8 elsewhere.
 * ShownPath takes the UTF-8 way on both, which is where an unpaired surrogate gets replaced.
 */
#include "cli/PathText.h"

#include <string>

namespace Korvane::Pallox::Cli {

namespace {

std::filesystem::path PathFromUtf8(const std::string& utf8) {
    // The char8_t string makes the path read the bytes as UTF-8; a plain char string would be read
    // in the system's narrow encoding on Windows.
    return {std::u8string(utf8.begin(), utf8.end())};
}

} // namespace

#ifdef _WIN32
// Paths are UTF-16 here, as the command line's texts are.
std::filesystem::path PathFromText(Core::Base::TextView text) {
    return {std::wstring(text.begin(), text.end())};
}

Core::Base::Text TextFromPath(const std::filesystem::path& path) {
    const std::wstring& units = path.native();
    return {units.begin(), units.end()};
}
#else
std::filesystem::path PathFromText(Core::Base::TextView text) {
    return PathFromUtf8(Core::Base::Utf8FromUtf16(text));
}

Core::Base::Text TextFromPath(const std::filesystem::path& path) {
    return Core::Base::Utf16FromUtf8(path.native());
}
#endif

std::filesystem::path ShownPath(const std::filesystem::path& path) {
    return PathFromUtf8(Core::Base::Utf8FromUtf16(TextFromPath(path)));
}

} // namespace Korvane::Pallox::Cli
