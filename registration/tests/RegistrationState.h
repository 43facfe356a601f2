#pragma once

// clang-format off: the other platform headers need windows.h before them.
#include <windows.h>
// clang-format on

#include "core/base/Text.h"
#include "platform/win32/WideText.h"

#include <optional>

namespace Korvane::Pallox::Registration::Testing {

// The default string value of a key below HKEY_CURRENT_USER, read with the registry API; none when the
// key or its default value is missing.
[[nodiscard]] inline std::optional<Core::Base::Text> DefaultValue(Core::Base::TextView keyPath) {
    const Core::Base::Text key(keyPath);
    DWORD size = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, Platform::Win32::AsWide(key), nullptr, RRF_RT_REG_SZ, nullptr, nullptr,
                     &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    Core::Base::Text value(size / sizeof(char16_t), u'\0');
    if (RegGetValueW(HKEY_CURRENT_USER, Platform::Win32::AsWide(key), nullptr, RRF_RT_REG_SZ, nullptr, value.data(),
                     &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    value.resize(size / sizeof(char16_t));
    // The stored size counts the terminating null.
    while (!value.empty() && value.back() == u'\0') {
        value.pop_back();
    }
    return value;
}

} // namespace Korvane::Pallox::Registration::Testing
