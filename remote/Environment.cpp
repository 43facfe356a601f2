#include "remote/Environment.h"

#include "core/base/LossyUtf8.h"

#include <cstdlib>

namespace Korvane::Pallox::Remote {

std::optional<Core::Base::Text> EnvironmentVariable(const Core::Base::Text& name) {
#ifdef _WIN32
    // The wide environment keeps every character of a path; the narrow one is in the ANSI code page.
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    const wchar_t* value = _wgetenv(reinterpret_cast<const wchar_t*>(name.c_str()));
    if (value == nullptr) {
        return std::nullopt;
    }
    return Core::Base::Text(reinterpret_cast<const char16_t*>(value));
#else
    const char* value = std::getenv(Core::Base::Utf8FromUtf16(name).c_str());
    if (value == nullptr) {
        return std::nullopt;
    }
    return Core::Base::DecodeUtf8Lossy(value);
#endif
}

} // namespace Korvane::Pallox::Remote
